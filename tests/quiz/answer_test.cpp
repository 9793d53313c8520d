/*
 * Checks how a typed letter becomes an answer and how the answer is judged and counted.
 * answerTyped tidies the entry and says whether it is ready; go then compares it, moves the counts
 * and reports the outcome, told by its second argument whether the second hint is showing. A Quiz
 * keeps its counts from answer to answer, and the tests set awaitinganswer before a question is
 * answered. The last test takes its questions from findQuestion over small word lists, to try a
 * letter that fits besides the missing one.
 */
#include "quiz_test_support.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

TEST(AnswerTyped, EmptiesAnythingButOneCharacterAndMatchesTheCaseOfTheBlank)
{
    // The case follows the blank: only a capital blank gives a capital, so an apostrophe or an
    // empty blank gives a small letter, and 7 has no case to change. Length is counted in
    // characters, not UTF-16 units, so the surrogate pair passes as one.
    const struct
    {
        std::u32string missing;
        bool awaiting;
        QString typed, shown;
        bool changed;
        // AsBefore comes when no answer is awaited: the letter is still put in the right case, but
        // the entry's readiness is left alone.
        AnswerReady ready;
    } cases[] = {
        {U"a", true, QStringLiteral(" "), QString(), true, AnswerReady::No},
        {U"a", true, QString(), QString(), false, AnswerReady::No},
        {U"a", true, QStringLiteral("ab"), QString(), true, AnswerReady::No},
        {U"B", true, QStringLiteral("b"), QStringLiteral("B"), true, AnswerReady::Yes},
        {U"B", true, QStringLiteral("B"), QStringLiteral("B"), false, AnswerReady::Yes},
        {U"e", true, QStringLiteral("E"), QStringLiteral("e"), true, AnswerReady::Yes},
        {U"'", true, QStringLiteral("A"), QStringLiteral("a"), true, AnswerReady::Yes},
        {U"'", true, QStringLiteral("'"), QStringLiteral("'"), false, AnswerReady::Yes},
        {U"É", true, QStringLiteral("é"), QStringLiteral("É"), true, AnswerReady::Yes},
        {U"é", true, QStringLiteral("É"), QStringLiteral("é"), true, AnswerReady::Yes},
        {U"Z", true, QStringLiteral("7"), QStringLiteral("7"), false, AnswerReady::Yes},
        // One character outside 16 bits (a surrogate pair): Deseret capital and small long I.
        {U"\U00010400", true, q(U"\U00010428"), q(U"\U00010400"), true, AnswerReady::Yes},
        {U"B", false, QStringLiteral("b"), QStringLiteral("B"), true, AnswerReady::AsBefore},
        {U"", true, QStringLiteral("Q"), QStringLiteral("q"), true, AnswerReady::Yes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " for " + q(c.missing).toStdString());
        Quiz quiz;
        quiz.missingletter = c.missing;
        quiz.awaitinganswer = c.awaiting;
        const AnswerTyped change = quiz.answerTyped(c.typed);
        EXPECT_EQ(change.text, c.shown);
        EXPECT_EQ(change.changed, c.changed);
        EXPECT_EQ(change.ready, c.ready);
        // Setting the new text runs the handler again, which must settle.
        if (change.changed) {
            const AnswerTyped again = quiz.answerTyped(change.text);
            EXPECT_FALSE(again.changed);
            EXPECT_EQ(again.text, change.text);
        }
    }
}

TEST(Go, ComparesSmallLettersOfTheTrimmedEntry)
{
    // Trimming takes spaces on both sides and a carriage return or line feed in front; a carriage
    // return after the letter stays and makes the answer wrong.
    const struct { std::u32string missing; QString entry; bool right; } cases[] = {
        {U"B", QStringLiteral("B"), true},   {U"B", QStringLiteral("b"), true},
        {U"e", QStringLiteral("e"), true},   {U"'", QStringLiteral("'"), true},
        {U"É", QStringLiteral("é"), true},   {U"a", QStringLiteral(" a "), true},
        {U"a", QStringLiteral("\ra"), true}, {U"a", QStringLiteral("\r\na"), true},
        {U"a", QStringLiteral("a\r"), false}, {U"a", QStringLiteral("b"), false},
        {U"a", QString(), false},
    };
    for (const auto &c : cases) {
        Quiz quiz;
        quiz.missingletter = c.missing;
        quiz.awaitinganswer = true;
        EXPECT_EQ(quiz.go(c.entry, false).answer == Answer::Right, c.right) << c.entry.toStdString();
    }
}

TEST(Go, ConvertsToLowerCaseWithoutSurroundingSpaces)
{
    EXPECT_EQ(converttolowercase(QStringLiteral("  ÉCOLE  ")), QStringLiteral("école"));
    EXPECT_EQ(converttolowercase(QStringLiteral(" Ice Cream ")), QStringLiteral("ice cream"));
    EXPECT_EQ(converttolowercase(QStringLiteral("   ")), QString());
}

TEST(Go, CountsEachOutcomeOfAQuestion)
{
    struct Expected
    {
        std::vector<bool> answersRight;
        std::vector<Answer> outcomes;
        // A right answer after the hint counts as correct and as a hint, and the hint is counted
        // only then: wrong twice gives 0 hints and 1 missed, and the question stays open.
        int correct, hints, missed;
        bool stillAwaiting;
    };
    const Expected cases[] = {
        {{true}, {Answer::Right}, 1, 0, 0, false},
        {{false, true}, {Answer::FirstWrong, Answer::Right}, 1, 1, 0, false},
        {{false, false}, {Answer::FirstWrong, Answer::SecondWrong}, 0, 0, 1, true},
    };
    for (const auto &c : cases) {
        Quiz quiz;
        quiz.missingletter = U"t";
        quiz.awaitinganswer = true;
        bool secondHintShown = false; // the window shows Label8 after the first wrong answer
        for (size_t i = 0; i < c.answersRight.size(); ++i) {
            const GoResult r = quiz.go(c.answersRight[i] ? QStringLiteral("T") : QStringLiteral("x"), secondHintShown);
            EXPECT_EQ(r.answer, c.outcomes[i]);
            EXPECT_EQ(r.afterSecondHint, r.answer == Answer::Right && secondHintShown);
            secondHintShown = secondHintShown || r.answer == Answer::FirstWrong;
        }
        EXPECT_EQ(quiz.numcorrect, c.correct);
        EXPECT_EQ(quiz.numhints, c.hints);
        EXPECT_EQ(quiz.nummissed, c.missed);
        EXPECT_EQ(quiz.awaitinganswer, c.stillAwaiting);
    }
}

TEST(Go, ClearsTheInstructionFromTheThirdRightAnswerWithoutTheSecondHint)
{
    enum Kind { Plain, Hinted }; // right at once, or right after the second hint
    // Hinted answers count towards the three but do not clear: in the last case two of them and a
    // plain one clear at the third, and in the first the hinted fourth clears nothing while the
    // plain fifth does.
    const struct { std::vector<Kind> answers; std::vector<bool> clears; } cases[] = {
        {{Plain, Plain, Plain, Hinted, Plain}, {false, false, true, false, true}},
        {{Hinted, Hinted, Hinted, Hinted}, {false, false, false, false}},
        {{Hinted, Hinted, Plain}, {false, false, true}},
    };
    for (const auto &c : cases) {
        // One quiz for the whole case, since the count of right answers builds up in it.
        Quiz quiz;
        quiz.missingletter = U"a";
        for (size_t i = 0; i < c.answers.size(); ++i) {
            // A right answer ends the waiting, so it is set again for the next.
            quiz.awaitinganswer = true;
            const GoResult r = quiz.go(QStringLiteral("a"), c.answers[i] == Hinted);
            EXPECT_EQ(r.clearInstruction, c.clears[i]) << "answer " << i + 1;
        }
    }
}

// Another letter is right when it makes every word shown an entry of the
// list, wherever the entry stands, the list's last included. Questions about
// "a" in cat, hat, mat (the only entries that hold it): "o" makes cot, hot and
// mot, the last entry of the list; without mot it is right only while m_t is
// not shown.
TEST(Go, AnotherLetterIsRightWhenTheWordsItMakesAreEntriesUpToTheListsLast)
{
    const struct
    {
        const char *what;
        std::vector<std::u32string> list;
        bool lastIsNeeded; // mot, the last entry, is one of the words "o" makes
    } cases[] = {
        {"mot is the last entry", {U"cat", U"hat", U"mat", U"cot", U"hot", U"mot"}, true},
        {"no mot", {U"cat", U"hat", U"mat", U"cot", U"hot", U"dog"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        // The seed decides which letter is asked, so seeds are tried until 20 questions about a
        // have come up.
        for (int seed = 1; seed <= 300 && asked < 20; ++seed) {
            Quiz quiz = quizWith(c.list);
            Random random(seed);
            const SteppingClock clock(1e-4);
            const QuestionResult r = quiz.findQuestion(random, clock);
            if (r.outcome != QuestionOutcome::Question || quiz.missingletter != U"a")
                continue;
            ++asked;
            // wordindex is read from 1: the question's word first, then the hints, so one hint
            // means places 1 and 2.
            const auto showsMat = [&](int hints) {
                for (int k = 1; k <= 1 + hints; ++k)
                    if (quiz.words[size_t(r.wordindex[size_t(k)])] == U"mat")
                        return true;
                return false;
            };
            // The first try: the question and the first hint are shown.
            quiz.awaitinganswer = true;
            // Copied before the first go, which changes the quiz: the two ways of answering below
            // start from the same unanswered question.
            Quiz second = quiz;
            // Without mot, o is right while c_t and h_t show, as cot and hot are entries, and
            // wrong when m_t is one of the two.
            EXPECT_EQ(quiz.go(QStringLiteral("o"), false).answer == Answer::Right, c.lastIsNeeded || !showsMat(1))
                << "seed " << seed;
            // After a wrong try the second hint shows too: all three words.
            EXPECT_EQ(second.go(QStringLiteral("x"), false).answer, Answer::FirstWrong);
            EXPECT_EQ(second.go(QStringLiteral("o"), true).answer,
                      c.lastIsNeeded ? Answer::Right : Answer::SecondWrong)
                << "seed " << seed;
        }
        // Fails when too few seeds gave such a question, so the checks above cannot pass by never
        // running.
        EXPECT_EQ(asked, 20) << "questions about a";
    }
}
