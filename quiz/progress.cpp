/*
 * Turns a record of answers into rows, sums and comma-separated text, and changes nothing in the
 * record. Three functions read the record itself and return copies: one row a word, one a day, one
 * for each group of mistaken letters. The sums and the text are then made from such rows alone, in
 * the order and number they are handed over. No state is kept between calls, so rows made earlier
 * don't follow later answers.
 */
#include "quiz/progress.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// Misses count double: a word missed is harder than one found after the hint.
double difficulty(const WordRecord &w)
{
    // The result runs from 0 (all right first time) to 1 (all missed). With four answers, one
    // missed and one after the hint, it is (2 * 1 + 1) / (2 * 4) = 0.375.
    const int n = w.answers();
    return n == 0 ? 0.0 : double(2 * w.missed + w.afterHint) / double(2 * n);
}

QString csvField(QString text)
{
    // This must look at the text before it is quoted, since a quotation mark in front would hide
    // the first character. So =a,b ends as "'=a,b" with the apostrophe inside the quotes.
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text[0]))
        text.prepend(u'\'');
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
        // Inner quotes are doubled before the outer pair goes on; the other way round, the outer
        // pair would be doubled too.
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        text = u'"' + text + u'"';
    }
    return text;
}
} // namespace

std::vector<ProgressRow> progressRows(const AnswerRecord &record)
{
    std::vector<ProgressRow> rows;
    rows.reserve(record.words.size());
    for (const auto &[word, w] : record.words) {
        if (w.answers() > 0)
            rows.push_back(ProgressRow{word, w});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ProgressRow &a, const ProgressRow &b) {
        if (a.answers.box != b.answers.box)
            return a.answers.box < b.answers.box;
        // Exact comparison works here because equal shares divide to the same double: 1/2 and 2/4
        // are both 0.5, and the next rule decides.
        const double da = difficulty(a.answers), db = difficulty(b.answers);
        if (da != db)
            return da > db;
        // One miss in two answers and two hints in two answers both give 0.5; the word with the
        // miss comes first.
        if (a.answers.missed != b.answers.missed)
            return a.answers.missed > b.answers.missed;
        return a.word < b.word;
    });
    return rows;
}

std::vector<DayRow> recentDays(const AnswerRecord &record, QDate today, int days)
{
    std::vector<DayRow> out;
    // Counts back from today, which is included: 14 days run from today - 13 to today. Zero or
    // fewer days give no rows.
    for (int k = days - 1; k >= 0; --k) {
        const QDate day = today.addDays(-k);
        const auto found = record.days.find(day);
        out.push_back(DayRow{day, found == record.days.end() ? DayTotals{} : found->second});
    }
    return out;
}

ProgressTotals progressTotals(const std::vector<ProgressRow> &rows)
{
    ProgressTotals t;
    for (const ProgressRow &r : rows) {
        t.rightFirst += r.answers.rightFirst;
        t.afterHint += r.answers.afterHint;
        t.missed += r.answers.missed;
        t.spelledRightFirst += r.answers.spelled.rightFirst;
        t.spelledAfterHint += r.answers.spelled.afterHint;
        t.spelledMissed += r.answers.spelled.missed;
    }
    // Summed here in 64 bits: each count may be up to a billion.
    t.words = qint64(rows.size());
    // The whole-word counts are already part of these three, so adding them would count those
    // answers twice.
    t.answers = t.rightFirst + t.afterHint + t.missed;
    return t;
}

std::vector<LetterRow> mostMistakenLetters(const AnswerRecord &record, int howMany)
{
    std::vector<LetterRow> rows;
    for (const auto &[letters, m] : record.mistakes)
        rows.push_back(LetterRow{letters, m.count, m.examples});
    // The record's map keeps them in the order of their letters, which decides a tie.
    std::stable_sort(rows.begin(), rows.end(), [](const LetterRow &a, const LetterRow &b) { return a.count > b.count; });
    // A negative howMany is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    if (int(rows.size()) > howMany)
        rows.resize(size_t(std::max(howMany, 0)));
    return rows;
}

QByteArray progressCsv(const std::vector<ProgressRow> &rows, const std::vector<DayRow> &days,
                       const std::vector<LetterRow> &letters)
{
    // Decided once for both tables, so headings and lines have the same number of columns.
    // Mistaken letters alone are enough to turn the extra columns on.
    const bool spelled = std::any_of(rows.begin(), rows.end(), [](const ProgressRow &r) {
        return r.answers.spelled.answers() > 0;
    }) || !letters.empty();
    const QString spelledHeading =
        spelled ? u',' + QCoreApplication::translate("Progress", "whole word right the first time,whole word right at the "
                                                                 "second try,whole word missed")
                : QString();
    const auto spelledCounts = [spelled](const AnswerCounts &c) {
        return spelled ? QStringLiteral(",%1,%2,%3").arg(c.rightFirst).arg(c.afterHint).arg(c.missed) : QString();
    };
    // The header is in the language of the program's texts, like the window it comes from.
    QString out = QCoreApplication::translate("Progress", "word,box,right the first time,right after the hint,missed,last asked") +
                  spelledHeading + QStringLiteral("\r\n");
    for (const ProgressRow &r : rows) {
        // Five right first answers, two of them whole-word, are written as 3 here and 2 in the
        // added column.
        const AnswerCounts letterAnswers = r.answers.missingLetter();
        out += QStringLiteral("%1,%2,%3,%4,%5,%6")
                   .arg(csvField(r.word))
                   .arg(r.answers.box)
                   .arg(letterAnswers.rightFirst)
                   .arg(letterAnswers.afterHint)
                   .arg(letterAnswers.missed)
                   .arg(r.answers.lastAsked.isValid() ? r.answers.lastAsked.toString(Qt::ISODate) : QString()) +
               spelledCounts(r.answers.spelled) + QStringLiteral("\r\n");
    }
    out += QStringLiteral("\r\n") + QCoreApplication::translate("Progress", "day,right the first time,right after the hint,missed") +
           spelledHeading + QStringLiteral("\r\n");
    for (const DayRow &d : days) {
        const AnswerCounts letterAnswers = d.totals.missingLetter();
        out += QStringLiteral("%1,%2,%3,%4")
                   .arg(d.day.toString(Qt::ISODate))
                   .arg(letterAnswers.rightFirst)
                   .arg(letterAnswers.afterHint)
                   .arg(letterAnswers.missed) +
               spelledCounts(d.totals.spelled) + QStringLiteral("\r\n");
    }
    if (!letters.empty()) {
        out += QStringLiteral("\r\n") +
               QCoreApplication::translate("Progress", "letters spelled wrong,times,words") + QStringLiteral("\r\n");
        // The examples share one field, joined by spaces. Letters that begin with "+" get
        // csvField's apostrophe.
        for (const LetterRow &l : letters)
            out += QStringLiteral("%1,%2,%3\r\n").arg(csvField(l.letters)).arg(l.count).arg(csvField(l.examples.join(u' ')));
    }
    return out.toUtf8();
}
