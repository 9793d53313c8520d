#pragma once
#include <QCoreApplication>
#include <QString>

// The key that says the question's word ("Hear the word") and says it
// again ("Hear the word again"): no key of the main screen's commands,
// nor one that types into the answer box.
inline constexpr Qt::Key kHearKey = Qt::Key_F2;

// What a screen reader says of the main screen's question, in the words a
// child who cannot see it needs: the question spelled out, what to do,
// and each thing that happens (a right answer, the second hint, the answer
// shown) with the counters it changes. None of it holds the answer before
// the question has been answered.
struct SpokenQuestion
{
    Q_DECLARE_TR_FUNCTIONS(SpokenQuestion)

public:
    // The answer box's name: "Missing letter: g, blank, a, l. Hint: g, blank, a, t.",
    // with the second hint once it is shown. The words are given with their blanks.
    static QString letterQuestion(const QString &question, const QString &hint, const QString &secondHint = QString());
    // The answer box's description: what to do, and the key that says the
    // word when the word can be heard.
    static QString letterInstructions(bool canHear);
    // After the first wrong letter.
    static QString secondHint(const QString &hint);
    // A right answer, with the counters it changed ("Hints needed" only
    // after the second hint).
    static QString right(int correct, bool afterHint, int hintsNeeded);
    // The answer shown after the second wrong try (a letter or the whole
    // word), with the missed count.
    static QString missed(const QString &answer, int missedCount);
    // A counter's number read with its caption: "Correct: 3".
    static QString counter(const QString &caption, int value);

    // The whole word: its answer box's description when it is asked (the
    // number of its letters, as the boxes show them).
    static QString wholeWordInstructions(int letters, bool canHear);
    // The first wrong spelling: the letters marked, as the marked boxes show them.
    static QString wholeWordWrong(const QString &marked, bool canHear);
    // The second wrong spelling: the word, the letters marked, the missed count.
    static QString wholeWordMissed(const QString &word, const QString &marked, int missedCount);

    // The key that says the word (and says it again), on both kinds of question.
    static QString hearKeyName();
};
