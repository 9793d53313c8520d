/*
 * Reads the word list from the data directory and checks its size, its characters and how many
 * words hold each letter, then draws 300 questions from it.
 */
#include "quiz_test_support.h"

#include "platform/core/random.h"

#include <gtest/gtest.h>
#include <set>

TEST(DefaultWordList, HasEnoughWordsForEveryLetterAndGivesQuestions)
{
    Quiz quiz;
    const WordListRead read = quiz.readWordList(QStringLiteral(QUILLMERE_DATA_DIR "/wordlist.txt"));
    ASSERT_EQ(read.status, FileStatus::Ok);
    EXPECT_FALSE(read.windows1252);
    EXPECT_GE(quiz.numofwords, 1400);
    EXPECT_LE(quiz.numofwords, 1700);

    std::set<std::u32string> seen;
    int wordsWith[26] = {};
    // Entries start at slot 1, so the last is at numofwords itself.
    for (int i = 1; i <= quiz.numofwords; ++i) {
        const std::u32string &w = quiz.words[size_t(i)];
        EXPECT_TRUE(seen.insert(w).second) << "duplicate: " << q(w).toStdString();
        EXPECT_FALSE(w.empty());
        // A set counts a letter once per word: banana adds one each for a, b and n.
        std::set<char32_t> letters(w.begin(), w.end());
        for (const char32_t c : letters) {
            // Fatal, as another character would index outside wordsWith.
            ASSERT_TRUE(c >= U'a' && c <= U'z') << "not a small letter in: " << q(w).toStdString();
            ++wordsWith[c - U'a'];
        }
    }
    for (int c = 0; c < 26; ++c)
        EXPECT_GE(wordsWith[c], 5) << char('a' + c);

    Random random(11);
    const SteppingClock clock(0.001);
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ(quiz.findQuestion(random, clock).outcome, QuestionOutcome::Question);
}
