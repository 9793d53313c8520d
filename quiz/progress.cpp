#include "quiz/progress.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// Misses count double: a word missed is harder than one found after the hint.
double difficulty(const WordRecord &w)
{
    const int n = w.answers();
    return n == 0 ? 0.0 : double(2 * w.missed + w.afterHint) / double(2 * n);
}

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
        const double da = difficulty(a.answers), db = difficulty(b.answers);
        if (da != db)
            return da > db;
        if (a.answers.missed != b.answers.missed)
            return a.answers.missed > b.answers.missed;
        return a.word < b.word;
    });
    return rows;
}

std::vector<DayRow> recentDays(const AnswerRecord &record, QDate today, int days)
{
    std::vector<DayRow> out;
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
    }
    // Summed here in 64 bits: each count may be up to a billion.
    t.words = qint64(rows.size());
    t.answers = t.rightFirst + t.afterHint + t.missed;
    return t;
}

QByteArray progressCsv(const std::vector<ProgressRow> &rows, const std::vector<DayRow> &days)
{
    // The header is in the language of the program's texts, like the window it comes from.
    QString out = QCoreApplication::translate("Progress", "word,box,right the first time,right after the hint,missed,last asked") +
                  QStringLiteral("\r\n");
    for (const ProgressRow &r : rows) {
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\r\n")
                   .arg(csvField(r.word))
                   .arg(r.answers.box)
                   .arg(r.answers.rightFirst)
                   .arg(r.answers.afterHint)
                   .arg(r.answers.missed)
                   .arg(r.answers.lastAsked.isValid() ? r.answers.lastAsked.toString(Qt::ISODate) : QString());
    }
    out += QStringLiteral("\r\n") + QCoreApplication::translate("Progress", "day,right the first time,right after the hint,missed") +
           QStringLiteral("\r\n");
    for (const DayRow &d : days) {
        out += QStringLiteral("%1,%2,%3,%4\r\n")
                   .arg(d.day.toString(Qt::ISODate))
                   .arg(d.totals.rightFirst)
                   .arg(d.totals.afterHint)
                   .arg(d.totals.missed);
    }
    return out.toUtf8();
}
