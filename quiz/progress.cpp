/*
 * Turns an AnswerRecord into sorted rows, totals and CSV text, reading the record without changing
 * it. progressRows and progressLines drop words with no answers and sort the rest with
 * harderFirst. progressTotals and progressCsv work from rows made earlier, not from the record, so
 * they cover just what the caller passes in. progressCsv keeps the order it is given, so sorting
 * and cutting have to be done before it, as recentDays and mostMistakenLetters do for its other
 * two tables.
 */
#include "quiz/progress.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// Makes one CSV field. A text beginning like a formula gets an apostrophe, so that a spreadsheet
// shows it as text; this comes first, so the apostrophe ends up inside any quotes: =1,2 becomes
// "'=1,2". Quotes within a quoted field are doubled.
QString csvField(QString text)
{
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text[0]))
        text.prepend(u'\'');
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        text = u'"' + text + u'"';
    }
    return text;
}
} // namespace

// A miss weighs twice an answer after the hint. One miss in 4 answers is 2/8 and three hints in 5
// are 3/10; multiplied crosswise that is 10 against 12, so the second word comes first. With 0
// answers the products would say nothing, which is why both callers leave such words out.
bool harderFirst(const Hardness &a, const Hardness &b)
{
    // Compared as fractions, without rounding: (2m + h) / 2n.
    const qint64 left = qint64(2 * qint64(a.missed) + a.afterHint) * qint64(b.answers);
    const qint64 right = qint64(2 * qint64(b.missed) + b.afterHint) * qint64(a.answers);
    if (left != right)
        return left > right;
    // One miss in 2 answers and two hints in 2 are both 2/4; the word with the miss goes first.
    if (a.missed != b.missed)
        return a.missed > b.missed;
    // Still equal, the word asked more often goes first: ten answers all right come before a
    // single right one.
    return a.answers > b.answers;
}

std::vector<ProgressRow> progressRows(const AnswerRecord &record)
{
    std::vector<ProgressRow> rows;
    rows.reserve(record.words.size());
    for (const auto &[word, w] : record.words) {
        if (w.answers() > 0)
            rows.push_back(ProgressRow{word, w});
    }
    // The record's map is in the order of the words, which decides a tie.
    std::stable_sort(rows.begin(), rows.end(), [](const ProgressRow &a, const ProgressRow &b) {
        return harderFirst({a.answers.missed, a.answers.afterHint, a.answers.answers()},
                           {b.answers.missed, b.answers.afterHint, b.answers.answers()});
    });
    return rows;
}

std::vector<ProgressLine> progressLines(const AnswerRecord &record, const std::function<bool(const QString &)> &keep)
{
    std::vector<ProgressLine> lines;
    lines.reserve(record.words.size());
    for (const auto &[word, w] : record.words) {
        // An empty `keep` keeps all words; it is tested before the call because calling an empty
        // std::function throws.
        if (w.answers() == 0 || (keep && !keep(word)))
            continue;
        lines.push_back(ProgressLine{word, w.lastAsked, w.box, w.missingLetter(), w.spelled});
    }
    // Room was reserved for the whole record, of which `keep` may have left only a few words.
    lines.shrink_to_fit();
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ProgressLine &a, const ProgressLine &b) { return harderFirst(a.hardness(), b.hardness()); });
    return lines;
}

WeekTotals weekTotals(const AnswerRecord &record, QDate today, Qt::DayOfWeek firstDay)
{
    WeekTotals t;
    // Qt numbers Monday 1 to Sunday 7. On a Wednesday with weeks starting on Sunday, (3 - 7 + 7) %
    // 7 goes back 3 days. Adding 7 keeps the left side from being negative, for which % would give
    // a negative remainder.
    const QDate from = today.addDays(-((today.dayOfWeek() - int(firstDay) + 7) % 7));
    t.from = from;
    for (auto it = record.days.lower_bound(from); it != record.days.end() && it->first <= today; ++it) {
        const qint64 answers = qint64(it->second.rightFirst) + it->second.afterHint + it->second.missed;
        // A day can be in the record with all counts at zero, and such a day was not played.
        if (answers > 0)
            ++t.daysPlayed;
        t.answers += answers;
    }
    t.learned = record.learnedBetween(from, today);
    return t;
}



std::vector<DayRow> recentDays(const AnswerRecord &record, QDate today, int days)
{
    std::vector<DayRow> out;
    // Counts down so the oldest day comes first and today last: 3 days give today - 2, today - 1
    // and today. With 0 or less the result is empty.
    for (int k = days - 1; k >= 0; --k) {
        const QDate day = today.addDays(-k);
        const auto found = record.days.find(day);
        // A day the record lacks still gets a row, so the dates have no gaps.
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
    // The spelled sums are a part of these three, so adding them as well would count whole words
    // twice.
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
    // Cut only after sorting, so the most frequent stay. A negative `howMany` becomes 0, as turned
    // into size_t it would be a huge size.
    if (int(rows.size()) > howMany)
        rows.resize(size_t(std::max(howMany, 0)));
    return rows;
}

QByteArray progressCsv(const std::vector<ProgressRow> &rows, const std::vector<DayRow> &days,
                       const std::vector<LetterRow> &letters)
{
    // Decided once for both the word and the day table, so that each heading has as many columns
    // as the lines under it.
    const bool spelled = std::any_of(rows.begin(), rows.end(), [](const ProgressRow &r) {
        return r.answers.spelled.answers() > 0;
    }) || !letters.empty();
    // The commas are part of the translated text, so a translation must keep their number or the
    // headings no longer stand over their columns.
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
    // Dates and numbers hold no comma or quote, so only words, letters and examples go through
    // csvField.
    for (const DayRow &d : days) {
        const AnswerCounts letterAnswers = d.totals.missingLetter();
        out += QStringLiteral("%1,%2,%3,%4")
                   .arg(d.day.toString(Qt::ISODate))
                   .arg(letterAnswers.rightFirst)
                   .arg(letterAnswers.afterHint)
                   .arg(letterAnswers.missed) +
               spelledCounts(d.totals.spelled) + QStringLiteral("\r\n");
    }
    // The examples are joined by blanks into one field, so a line has three columns however many
    // there are.
    if (!letters.empty()) {
        out += QStringLiteral("\r\n") +
               QCoreApplication::translate("Progress", "letters spelled wrong,times,words") + QStringLiteral("\r\n");
        for (const LetterRow &l : letters)
            out += QStringLiteral("%1,%2,%3\r\n").arg(csvField(l.letters)).arg(l.count).arg(csvField(l.examples.join(u' ')));
    }
    return out.toUtf8();
}
