#pragma once
#include "quiz/answer_record.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// One line of a child's answer journal. The journal is plain tab-separated
// UTF-8 that a person can read; a line is only ever appended, never
// rewritten. Every line begins with the same five fields:
//
//   kind, when (UTC, ISO 8601 with milliseconds), the local day, the list's
//   full path, the list's file name
//
// and the kind says what follows:
//
//   answer          word, question (letter | word), blank ("3:a", the
//                   1-based position and the letter, or "whole"), result
//                   (right | hint | missed), seconds taken, then what was
//                   typed at each try, one field a try
//   carried         a word's history from a record kept before the journal:
//                   word, box, right the first time, right after the hint,
//                   missed, the same three for whole words, last asked (or -)
//   carriedday      a day's totals from such a record: the day, then the
//                   six counts as above
//   carriedmistake  letters spelled wrong from such a record: the letters,
//                   how often, then up to two words they were got wrong in
//   restart         "Start again": the list's answers before it are forgotten
//
// Text fields escape backslash, tab and line ends (\\, \t, \n, \r).

enum class JournalKind { Answer, Carried, CarriedDay, CarriedMistake, Restart };

struct JournalEntry
{
    JournalKind kind = JournalKind::Answer;
    QDateTime when; // UTC
    QDate day;      // the local day it was given on, which the boxes count by
    QString listPath;
    QString listName;

    // answer; carried and carriedmistake use `word` for the word or letters
    QString word;
    QuestionKind question = QuestionKind::MissingLetter;
    int position = 0; // of the blanked letter, 1-based; 0 for a whole word
    QString letter;   // the letter blanked
    AnswerKind result = AnswerKind::RightFirst;
    double seconds = 0;
    QStringList tries;

    // carried: the word's history; carriedday: the day's (in `carriedDay`)
    WordRecord carried;
    QDate carriedDay;
    DayTotals carriedTotals;
    LetterMistakes carriedMistake;

    // The line, ended by a line end.
    QByteArray toLine() const;
    // Reads one line (without its line end; a CR before it is taken off).
    // Anything that is not a whole line of a known kind gives nothing.
    static std::optional<JournalEntry> fromLine(QByteArrayView line);
};

// The first line of every journal: the format's name and its version.
inline constexpr const char *kJournalHeader = "Quillmere answer journal\t1";
// The second line, for a person reading the file.
inline constexpr const char *kJournalHelp =
    "# kind\twhen (UTC)\tday\tlist\tlist name\tword\tquestion\tblank\tresult\tseconds\ttyped at each try";
