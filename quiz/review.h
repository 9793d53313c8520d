#pragma once
#include "quiz/answer_record.h"
#include "quiz/journal_file.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Random;

// The record of answers for the word list in use, and the review that brings
// missed words back.
//
// Every answer is one line appended to the child's answer journal
// (journal_file.h); the record of the list in use is worked out from the
// journals. The review itself is an option ("Bring back the words I miss");
// while it is off the questions are chosen exactly as they always were, and
// nothing here draws a random number.
//
// While it is on:
// - a word missed, or answered only after the second hint, comes back after
//   two to four other questions, until it is answered right the first time;
// - words answered on earlier days sit in Leitner boxes 1 to 5, moved by
//   day (AnswerRecord). A session asks the words of box 1 first, then, on
//   every second question, the words of higher boxes that are due today;
// - no word is asked twice in a row while the list holds more than one;
// - any other question is chosen at random, as always.
class Review
{
public:
    // "Bring back the words I miss".
    bool enabled = false;
    // Where the records kept before the journal lie (<data>/records); the
    // journals are in <data>/children/<child>/. "" keeps none (tests, and
    // any host that wants no files written).
    QString folder;
    // The child playing. The first child (made at the first start) is the
    // one the records kept before the journal are carried over to.
    static constexpr const char *kFirstChild = "1";
    QString child = QLatin1String(kFirstChild);
    // The time now, local (for the day answers count on) and UTC (for the
    // journal); the system clock unless a test sets it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // A list was read: works out its record from the child's journals (the
    // first time, taking over the records kept before the journal) and
    // begins a session. `words` slots 1..numofwords are the list.
    void openList(const QString &path, const std::vector<std::u32string> &words, int numofwords);
    // Reads the journals again (another copy of the program may have added
    // answers) and works the record out anew; the session goes on.
    void reload();

    // The entry of `words` the next question must be about, or 0 for the
    // usual random choice. Always 0 while the review is off.
    int chooseWord(const std::vector<std::u32string> &words, int numofwords, Random &random);
    // Whether a word drawn at random may be asked now: not the word just
    // asked, while the review is on and the list holds another.
    bool mayDraw(const std::u32string &word, const std::vector<std::u32string> &words, int numofwords);
    // A question about this word is now on screen: a missing-letter question
    // blanking the letter at `position` (1-based), or a whole word (0).
    void asked(const std::u32string &word, int position = 0, QuestionKind question = QuestionKind::MissingLetter);
    // What was typed at a try of the question on screen.
    void tried(const QString &typed);
    // The question on screen ended this way (once per question): one line
    // in the journal, counted in the record, and its word queued again when
    // it was not right the first time.
    void answered(AnswerKind kind);

    // Forgets every answer of this list (a line in the journal says so).
    void startAgain();

    // What the user must be told (answers not being kept, lines that could
    // not be read, a link refused); each message is given once.
    QStringList takeMessages();

    const AnswerRecord &record() const { return m_record; }
    // This computer's journal of the child; "" when none is kept.
    const QString &journalFile() const { return m_writer ? m_writer->path() : m_noFile; }
    // Answers given but not yet on the disc (a full disc, a folder that
    // cannot be written): written at the next answer that can be.
    size_t unwrittenAnswers() const { return m_writer ? m_writer->held() : 0; }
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
    QString dataFolder() const;
    void readRecord();
    // A line of the list in use at `at` (its first five fields).
    JournalEntry entryNow(JournalKind kind, const QDateTime &at) const;
    void append(const JournalEntry &entry);
    void writeHeld();
    void tell(const QString &message);
    int indexOf(const QString &word, const std::vector<std::u32string> &words, int numofwords);

    struct Pending
    {
        QString word;
        int missedAt = 0; // questionsAsked() when it was missed
        int gap = 0;      // other questions before it comes back (2 to 4); 0 until drawn
    };

    AnswerRecord m_record;
    QString m_listPath;
    std::map<QString, JournalWriter> m_writers; // by data folder and child
    JournalWriter *m_writer = nullptr;          // the one of the child playing
    QString m_device;                           // this computer's id, once known
    QString m_noFile;
    bool m_keeping = false;      // a journal is kept (a data folder is known)
    bool m_failureTold = false;  // "answers are not being kept" has been said since the last write
    bool m_unreadableTold = false;
    QStringList m_told;          // messages given already, never given twice
    QStringList m_messages;

    std::vector<Pending> m_pending;     // this session's missed words, waiting for their turn
    std::deque<QString> m_firstBox;     // box-1 words of earlier days, asked first
    std::deque<QString> m_dueHigher;    // due words of boxes 2 to 5
    int m_questions = 0;
    int m_redraws = 0;                  // random draws refused for this question (mayDraw)
    QString m_current;                  // the word of the question on screen
    QString m_lastAnswered;             // the word of the last question answered
    bool m_currentAnswered = true;
    // The question on screen, for its line in the journal.
    QDateTime m_askedAt;
    int m_position = 0;
    QString m_letter;
    QuestionKind m_question = QuestionKind::MissingLetter;
    QStringList m_tries;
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
