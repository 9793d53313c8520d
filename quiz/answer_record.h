#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

// How a question ended, as the record of answers keeps it.
enum class AnswerKind {
    RightFirst,     // right at the first answer
    RightAfterHint, // right after the second hint word was shown
    Missed,         // two wrong answers: the letter was revealed
};

// The kind of question an answer was given to.
enum class QuestionKind {
    MissingLetter, // the classic question: the word with one letter blanked
    WholeWord,     // the word heard and spelled whole
};

// Answers of one kind to whole-word questions ("right after the hint" is
// right at the second try, after "Listen and try again").
struct AnswerCounts
{
    int rightFirst = 0;
    int afterHint = 0;
    int missed = 0;

    int answers() const { return rightFirst + afterHint + missed; }
};

// One word's answers, and its box in the Leitner scheme, by days: every
// word starts in box 1; a right first answer on a day the word is due, when
// it is the word's first answer of that day, moves it up one box (so at most
// one box a day, at most kBoxes); any other answer sends it back to box 1. A word of box 2, 3, 4 or 5 is due again 1, 3, 7
// or 14 days after it got there. It counts as learned once it has been
// right at the first answer on three different days.
struct WordRecord
{
    int box = 1;
    int rightFirst = 0;
    int afterHint = 0;
    int missed = 0;
    QDate lastAsked;
    int lastSession = 0; // the session it was last asked in (records kept before the journal)
    // The word's line of the record's text, made when first needed and
    // dropped when the word is answered.
    mutable QByteArray line = {};
    // The part of the answers above given to whole-word questions; the rest
    // were given to missing-letter questions.
    AnswerCounts spelled = {};
    QDate due = {};            // when it is to be asked again; invalid: at once
    QDate raisedOn = {};       // the last day its box moved up
    QDate lastRightFirst = {}; // the last day it was right at the first answer
    int rightFirstDays = 0;    // the days it was right at the first answer
    QDate learnedOn = {};      // the day of its third such day; invalid: not learned yet

    bool learned() const { return learnedOn.isValid(); }
    bool isDue(QDate today) const { return !due.isValid() || due <= today; }
    int answers() const { return rightFirst + afterHint + missed; }
    // The answers to missing-letter questions alone.
    AnswerCounts missingLetter() const
    {
        return {rightFirst - spelled.rightFirst, afterHint - spelled.afterHint, missed - spelled.missed};
    }
};

// The answers of one day, all words together.
struct DayTotals
{
    int rightFirst = 0;
    int afterHint = 0;
    int missed = 0;
    AnswerCounts spelled = {}; // the part given to whole-word questions

    // The answers to missing-letter questions alone.
    AnswerCounts missingLetter() const
    {
        return {rightFirst - spelled.rightFirst, afterHint - spelled.afterHint, missed - spelled.missed};
    }
};

// How often some letters of words were spelled wrong, and in which words.
struct LetterMistakes
{
    int count = 0;
    QStringList examples; // the two words they were last got wrong in, the latest last
};

// The record of answers for one word list: what the child answered, word by
// word and day by day, worked out from the child's answer journal. Records
// kept before the journal were small text files (tab-separated, one line a
// word), which toText and fromText write and read.
//
// Whole-word answers are counted in a word's counts like any other, and
// their part again on a line of its own that begins with "#+": earlier
// versions of the program pass over lines beginning with "#", so they read
// such a record as before and keep every answer in its counts.
class AnswerRecord
{
public:
    static constexpr int kBoxes = 5;
    // The first line of every record file; a file without it is not a record.
    static constexpr const char *kMagic = "Quillmere answer record 1";
    // Bounds for what a record file may hold: far above any real list (a
    // list holds at most 29500 words), far below what could exhaust memory.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kMaxWords = 100000;
    static constexpr int kMaxDays = 100000;
    static constexpr int kMaxMistakes = 10000;

    QString listPath;    // the list's full path: the record belongs to the file, whatever its words
    QByteArray listHash; // hex digest of the list's words when it was last opened
    int session = 0;     // how many sessions (program runs with this list) have begun

    std::map<QString, WordRecord> words;
    std::map<QDate, DayTotals> days;
    // The letters spelled wrong in whole-word answers (see mistakenLetters).
    std::map<QString, LetterMistakes> mistakes;

    // Days a word of each box rests before it is due again (box 1: none).
    static int restingDays(int box);

    // Counts one answer and moves the word's box.
    void add(const QString &word, AnswerKind kind, QDate day, QuestionKind question = QuestionKind::MissingLetter);
    // Counts the letters got wrong in one whole-word answer to `word`.
    void addMistakes(const QString &word, const std::vector<QString> &letters);

    // Adds the answers of another record of the same list (kept apart until
    // now): each word's counts and each day's totals are added up, and a
    // word keeps the box and last session of the record that asked it last.
    // The sessions go on from the larger count, each word's rest since it
    // was last asked unchanged.
    void merge(const AnswerRecord &other);

    // Words whose third day right at the first answer fell between the two days (both included).
    int learnedBetween(QDate from, QDate to) const;

    QByteArray toText() const;
    // Reads what toText() wrote. Anything else (another file, a damaged or
    // cut record, counts out of range) gives nothing, with the reason in `why`.
    static std::optional<AnswerRecord> fromText(const QByteArray &text, QString *why = nullptr);

private:
    // A "#+" line of fromText's text (what earlier versions pass over).
    void readAddition(QStringView line);
};

// A digest of a list's words, kept in its record to show what the list held.
QByteArray listDigest(const QByteArray &content);
