#include "quiz_test_support.h"

#include "platform/core/random.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {
// What every question must satisfy, whatever the draws: three different
// entries that hold the letter, each blanked where the rules say.
void expectWellFormed(const Quiz &quiz, const QuestionResult &r)
{
    ASSERT_EQ(r.outcome, QuestionOutcome::Question);
    ASSERT_EQ(quiz.missingletter.size(), 1u);
    const char32_t letter = quiz.missingletter[0];
    const auto &wi = r.wordindex;
    EXPECT_EQ(wi[0], -1);
    EXPECT_TRUE(wi[1] != wi[2] && wi[1] != wi[3] && wi[2] != wi[3]);
    const std::u32string &w = quiz.words[size_t(wi[1])];
    EXPECT_EQ(w[size_t(r.position - 1)], letter);
    EXPECT_EQ(r.question, q(blanked(w, r.position)));
    for (int k = 2; k <= 3; ++k) {
        const std::u32string &h = quiz.words[size_t(wi[k])];
        ASSERT_NE(h.find(letter), std::u32string::npos);
        EXPECT_EQ(r.hintwords[size_t(k)], q(blanked(h, int(h.rfind(letter)) + 1)));
    }
}
} // namespace

TEST(Blanking, ReplacesOnlyTheCharacterAtThePosition)
{
    const struct { std::u32string word; int p; std::u32string shown; } cases[] = {
        {U"banana", 2, U"b_nana"}, {U"papaya", 6, U"papay_"}, {U"über", 1, U"_ber"},
        {U"a", 1, U"_"},           {U"ice cream", 6, U"ice c_eam"}, {U"\U0001F600ab", 2, U"\U0001F600_b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(blanked(c.word, c.p), c.shown);
}

TEST(Question, AsksOnlyAboutLettersThatThreeEntriesHold)
{
    Quiz quiz = quizWith({U"banana", U"band", U"cab", U"dog"});
    const SteppingClock clock(1e-4); // a wrong search ends in a failure, not a hang
    std::set<std::u32string> letters;
    for (int seed = 1; seed <= 400; ++seed) {
        Random random(seed);
        const QuestionResult r = quiz.findQuestion(random, clock);
        expectWellFormed(quiz, r);
        EXPECT_NE(r.wordindex[1], 4) << "dog can never be a question";
        letters.insert(quiz.missingletter);
    }
    EXPECT_EQ(letters, (std::set<std::u32string>{U"a", U"b"}));
}

TEST(Question, HintsBlankTheLastOccurrenceOfTheLetter)
{
    Quiz quiz = quizWith({U"papaya", U"papaya", U"papaya"});
    const std::map<std::u32string, QString> hintFor = {
        {U"a", QStringLiteral("papay_")}, {U"p", QStringLiteral("pa_aya")}, {U"y", QStringLiteral("papa_a")}};
    const SteppingClock clock(1e-4);
    std::set<std::u32string> letters;
    for (int seed = 1; seed <= 200; ++seed) {
        Random random(seed);
        const QuestionResult r = quiz.findQuestion(random, clock);
        expectWellFormed(quiz, r);
        EXPECT_EQ(r.hintwords[2], hintFor.at(quiz.missingletter));
        EXPECT_EQ(r.hintwords[3], hintFor.at(quiz.missingletter));
        letters.insert(quiz.missingletter);
    }
    EXPECT_EQ(letters.size(), 3u);
}

TEST(Question, ACapitalCountsOnlyEntriesWithThatCapital)
{
    const struct { std::vector<std::u32string> list; std::u32string onlyLetter; } cases[] = {
        {{U"Bob", U"Ben", U"bat", U"bin", U"bus"}, U"b"}, // B in two entries only
        {{U"Bob", U"Ben", U"Bill", U"bat"}, U"B"},        // b in two entries only
    };
    const SteppingClock clock(1e-4);
    for (const auto &c : cases) {
        Quiz quiz = quizWith(c.list);
        for (int seed = 1; seed <= 200; ++seed) {
            Random random(seed);
            expectWellFormed(quiz, quiz.findQuestion(random, clock));
            EXPECT_EQ(quiz.missingletter, c.onlyLetter);
        }
    }
}

TEST(Question, DrawsTheWordThenItsLetterThenTheHints)
{
    // Every entry but the empty one gives a question, so the draws can be
    // followed by hand. An empty question word still costs its letter draw.
    Quiz quiz = quizWith({U"", U"aaa", U"aaa", U"aaa", U"aaa"});
    const SteppingClock clock(1e-4);
    for (int seed = 1; seed <= 50; ++seed) {
        Random random(seed), replay(seed);
        const QuestionResult r = quiz.findQuestion(random, clock);
        int word, position;
        do {
            word = int(5 * replay.next()) + 1;
            position = int((word == 1 ? 0 : 3) * replay.next()) + 1;
        } while (word == 1);
        int hint2, hint3;
        do
            hint2 = int(5 * replay.next()) + 1;
        while (hint2 == word || hint2 == 1);
        do
            hint3 = int(5 * replay.next()) + 1;
        while (hint3 == word || hint3 == hint2 || hint3 == 1);
        EXPECT_EQ(r.wordindex, (std::array<int, 5>{-1, word, hint2, hint3, 0}));
        EXPECT_EQ(r.position, position);
        EXPECT_EQ(random.next(), replay.next()) << "no other draws";
    }
}

TEST(Question, AListThatCannotGiveAQuestionEndsAfterFiveSecondsOfTheClock)
{
    Quiz leftOver = quizWith({U"aaa", U"aaa", U"aaa"});
    leftOver.numofwords = 0; // a later empty list leaves the old words in their slots
    const Quiz cases[] = {
        quizWith({}),
        leftOver,
        quizWith({U"cat", U"dog"}),
        quizWith({U"   ", U"", U" ", U"   "}),
        quizWith({U"cat", U"dog", U"fish", U"cow"}),
    };
    for (Quiz quiz : cases) {
        Random random(3);
        const SteppingClock clock(0.01); // 500 attempts make 5 seconds
        EXPECT_EQ(quiz.findQuestion(random, clock).outcome, QuestionOutcome::NoLetter);
        EXPECT_GT(clock.reads(), 500);
        EXPECT_LT(clock.reads(), 510);
    }
}

TEST(Question, GivesUpOnHintsAfterFiveSecondsOfTheClock)
{
    // Exactly three entries hold x: the hints are the other two, if the draws
    // find them in time. A clock 6 s further on at each reading means the
    // first hint attempt is already too late, even when it found a hint.
    const struct { double step; QuestionOutcome outcome; } cases[] = {
        {0.0, QuestionOutcome::Question},
        {6.0, QuestionOutcome::NoHint},
    };
    for (const auto &c : cases) {
        for (int seed = 1; seed <= 20; ++seed) {
            Quiz quiz = quizWith({U"x", U"x", U"x"});
            Random random(seed);
            const SteppingClock clock(c.step);
            const QuestionResult r = quiz.findQuestion(random, clock);
            EXPECT_EQ(r.outcome, c.outcome);
            if (r.outcome == QuestionOutcome::Question) {
                expectWellFormed(quiz, r);
                EXPECT_EQ(r.question, QStringLiteral("_"));
            }
        }
    }
}
