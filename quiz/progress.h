#pragma once
#include "quiz/answer_record.h"

#include <QByteArray>
#include <vector>

// What the progress window shows of a record of answers.

struct ProgressRow
{
    QString word;
    WordRecord answers;
};

// Every word answered at least once, the hardest first: the lowest box
// first, then the largest share of answers that were not right the first
// time (a miss weighs twice an answer after the hint), then the most
// misses, then the word.
std::vector<ProgressRow> progressRows(const AnswerRecord &record);

struct DayRow
{
    QDate day;
    DayTotals totals;
};

// The last `days` days up to today, oldest first; a day without answers
// has zeros.
std::vector<DayRow> recentDays(const AnswerRecord &record, QDate today, int days = 14);

// What the rows add up to: the words, their answers and each kind.
struct ProgressTotals
{
    // Wide enough for any record: each count can reach a billion.
    qint64 words = 0;
    qint64 answers = 0;
    qint64 rightFirst = 0;
    qint64 afterHint = 0;
    qint64 missed = 0;
};
ProgressTotals progressTotals(const std::vector<ProgressRow> &rows);

// The rows as comma-separated values (RFC 4180, UTF-8, CR LF): a heading
// line and a line a word, then an empty line and the daily totals, a
// heading line and a line a day, oldest first. A word that a spreadsheet
// would take for a formula (it begins with =, +, -, @, a tab or a carriage
// return) is written with a leading apostrophe, so opening the file can
// never run anything.
QByteArray progressCsv(const std::vector<ProgressRow> &rows, const std::vector<DayRow> &days);
