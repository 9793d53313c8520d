#pragma once
#include "quiz/answer_record.h"

#include <QByteArray>
#include <functional>
#include <vector>

// What the progress window shows of a record of answers.

struct ProgressRow
{
    QString word;
    WordRecord answers;
};

// Every word answered at least once, the hardest first (see harderFirst).
std::vector<ProgressRow> progressRows(const AnswerRecord &record);

// What makes a word hard: how its answers went, whatever its box (a word
// missed often and then right twice in a row sits in a high box, yet is
// still one of the hardest).
struct Hardness
{
    int missed = 0;
    int afterHint = 0;
    int answers = 0;
};
// The largest share of answers that were not right the first time first
// (a miss weighs twice an answer after the hint), then the most misses,
// then the most answers; false for two alike.
bool harderFirst(const Hardness &a, const Hardness &b);

// One word's line of the progress window: what it shows of the word and
// no more, so that a list of 29500 words costs little.
struct ProgressLine
{
    QString word;
    QDate lastAsked;
    qint32 box = 1;
    AnswerCounts letter;  // answers to missing-letter questions
    AnswerCounts spelled; // answers to whole-word questions

    Hardness hardness() const
    {
        return {letter.missed + spelled.missed, letter.afterHint + spelled.afterHint,
                letter.answers() + spelled.answers()};
    }
};
// The lines of the words answered at least once that `keep` keeps, the
// hardest first, then by word.
std::vector<ProgressLine> progressLines(const AnswerRecord &record,
                                        const std::function<bool(const QString &word)> &keep = {});

// The week so far (from the locale's first day of the week up to today):
// the days with answers, the answers, and the words learned.
struct WeekTotals
{
    QDate from; // the week's first day
    int daysPlayed = 0;
    qint64 answers = 0;
    int learned = 0;
};
WeekTotals weekTotals(const AnswerRecord &record, QDate today, Qt::DayOfWeek firstDay);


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
    // The part of them given to whole-word questions.
    qint64 spelledRightFirst = 0;
    qint64 spelledAfterHint = 0;
    qint64 spelledMissed = 0;
    qint64 spelled() const { return spelledRightFirst + spelledAfterHint + spelledMissed; }
};
ProgressTotals progressTotals(const std::vector<ProgressRow> &rows);

// Letters the child spells wrong (AnswerRecord::mistakes), the most often first.
struct LetterRow
{
    QString letters; // the word's letters, or "+" and letters typed too many
    int count = 0;
    QStringList examples;
};
std::vector<LetterRow> mostMistakenLetters(const AnswerRecord &record, int howMany = 5);

// The rows as comma-separated values (RFC 4180, UTF-8, CR LF): a heading
// line and a line a word, then an empty line and the daily totals, a
// heading line and a line a day, oldest first. A word that a spreadsheet
// would take for a formula (it begins with =, +, -, @, a tab or a carriage
// return) is written with a leading apostrophe, so opening the file can
// never run anything.
//
// When whole words have been spelled, the three counts of each word and
// each day are those of the missing-letter questions, three more columns
// give those of the whole words, and a last section the letters spelled
// wrong most often. A record without them is written as it always was.
QByteArray progressCsv(const std::vector<ProgressRow> &rows, const std::vector<DayRow> &days,
                       const std::vector<LetterRow> &letters = {});
