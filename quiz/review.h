#pragma once
#include "quiz/answer_record.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class Random;

// The record of answers for the word list in use, and the review that brings
// missed words back.
//
// Every answer is counted in the record, which is written after each one.
// The review itself is an option ("Bring back the words I miss"); while it
// is off the questions are chosen exactly as they always were, and nothing
// here draws a random number.
//
// While it is on:
// - a word missed, or answered only after the second hint, comes back after
//   two to four other questions, until it is answered right the first time;
// - words answered in earlier sessions sit in Leitner boxes 1 to 5. A new
//   session asks the words of box 1 first, then, on every second question,
//   the words of higher boxes that are due: box k rests 2^(k-2) sessions
//   between reviews (box 2 every session, box 5 every eighth);
// - any other question is chosen at random, as always.
class Review
{
public:
    // "Bring back the words I miss".
    bool enabled = false;
    // Where the records are kept, one file per list; "" keeps none (tests,
    // and any host that wants no files written).
    QString folder;
    // Today's date and the time of day (for the record's days and the name
    // of a damaged record set aside); the system clock unless a test sets it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // A list was read: finds its record by the list's full path (or starts
    // a new one, taking over what an earlier version recorded for the same
    // file) and begins a session. `words` slots 1..numofwords are the list.
    void openList(const QString &path, const std::vector<std::u32string> &words, int numofwords);

    // The entry of `words` the next question must be about, or 0 for the
    // usual random choice. Always 0 while the review is off.
    int chooseWord(const std::vector<std::u32string> &words, int numofwords, Random &random);
    // A question about this word is now on screen.
    void asked(const std::u32string &word);
    // The question on screen ended this way (once per question): counted,
    // its word queued again when it was not right the first time, and the
    // record written. `mistakes`: the letters got wrong in its last try (a
    // whole word missed), counted first, in the same write.
    void answered(AnswerKind kind, QuestionKind question = QuestionKind::MissingLetter,
                  const std::vector<QString> &mistakes = {});
    // A whole word spelled wrong at a try that leaves the question open:
    // the letters got wrong are counted, and the record written.
    void misspelled(const std::vector<QString> &letters);

    // Forgets every answer of this list, on disc too.
    void startAgain();

    // What the user must be told (a damaged record set aside, a record that
    // could not be written); each message is given once.
    QStringList takeMessages();

    const AnswerRecord &record() const { return m_record; }
    // The file the record is kept in; "" when none is kept.
    const QString &recordFile() const { return m_file; }
    // Questions shown in this session.
    int questionsAsked() const { return m_questions; }
    // Whether the list (the one given to openList) holds the word. The
    // record keeps the answers of words taken out of the list, for when
    // they come back.
    bool inList(const QString &word, const std::vector<std::u32string> &words, int numofwords)
    {
        return indexOf(word, words, numofwords) > 0;
    }

private:
    void save();
    int indexOf(const QString &word, const std::vector<std::u32string> &words, int numofwords);

    struct Pending
    {
        QString word;
        int missedAt = 0; // questionsAsked() when it was missed
        int gap = 0;      // other questions before it comes back (2 to 4); 0 until drawn
    };

    AnswerRecord m_record;
    QString m_file;
    bool m_writable = false;
    bool m_saveFailedOnce = false;
    QStringList m_messages;

    std::vector<Pending> m_pending;     // this session's missed words, waiting for their turn
    std::deque<QString> m_firstBox;     // earlier sessions' box-1 words, asked first
    std::deque<QString> m_dueHigher;    // earlier sessions' due words of boxes 2 to 5
    int m_questions = 0;
    QString m_current;                  // the word of the question on screen
    bool m_currentAnswered = true;
    // Where the word of chooseWord() and of the question on screen came from,
    // so that a reviewed word whose question is replaced before any answer
    // (a new question over it) waits at the head of its turn again.
    enum class Source { Chance, Pending, FirstBox, DueHigher };
    QString m_chosen;
    Source m_chosenFrom = Source::Chance;
    Source m_currentFrom = Source::Chance;
    void takeBackUnanswered();

    // Word -> its first entry in the list, made when first needed.
    QHash<QString, int> m_index;
    bool m_indexMade = false;
};
