#include "quiz_test_support.h"

#include "platform/core/random.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {
const QString kListsFolder = QStringLiteral(QUILLMERE_DATA_DIR "/lists");

QStringList shippedLists()
{
    QStringList lists;
    for (const QString &name : QDir(kListsFolder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        if (!name.endsWith(QLatin1String(".sentences.txt")))
            lists << name;
    return lists;
}

// The entries that hold `letter`, counted as the question search counts
// them: exactly, a capital apart from its small letter.
int entriesWith(const Quiz &quiz, char32_t letter)
{
    int count = 0;
    for (int i = 1; i <= quiz.numofwords; ++i)
        if (quiz.words[size_t(i)].find(letter) != std::u32string::npos)
            ++count;
    return count;
}
} // namespace

TEST(SchoolYearLists, EachYearHasItsList)
{
    // Each named in its language, for the voice, as wordlist.de.txt is.
    EXPECT_EQ(shippedLists(), QStringList({"Klasse 1-2.de.txt", "Klasse 3-4.de.txt", "Year 1-2.en.txt",
                                           "Year 3-4.en.txt", "Year 5-6.en.txt"}));
}

// Each list read through the program's own reader, with the sentences the
// whole-word question says, and a few hundred questions asked of it.
TEST(SchoolYearLists, EveryListReadsAsUTF8AndEveryWordCanBeAskedWithASentenceThatHoldsIt)
{
    const QStringList lists = shippedLists();
    ASSERT_FALSE(lists.isEmpty());
    for (const QString &name : lists) {
        SCOPED_TRACE(name.toStdString());
        Quiz quiz;
        const WordListRead read = quiz.readWordList(kListsFolder + QLatin1Char('/') + name);
        ASSERT_EQ(read.status, FileStatus::Ok);
        EXPECT_FALSE(read.windows1252);
        EXPECT_GE(quiz.numofwords, 100);
        EXPECT_LE(quiz.numofwords, 200);
        EXPECT_LE(quiz.fontSize(), 36);

        std::set<std::u32string> seen;
        for (int i = 1; i <= quiz.numofwords; ++i) {
            const std::u32string &w = quiz.words[size_t(i)];
            const QString word = q(w);
            SCOPED_TRACE(word.toStdString());
            EXPECT_TRUE(seen.insert(w).second) << "twice in the list";
            ASSERT_FALSE(w.empty());
            EXPECT_FALSE(word.contains(u' ') || word.contains(u',')) << "one word to an entry";
            // A word of one letter ("I") blanked is a lone "_": it is asked
            // only as a whole word. Every other word has a letter the
            // question search accepts.
            if (w.size() > 1) {
                bool askable = false;
                for (const char32_t c : w)
                    askable = askable || entriesWith(quiz, c) >= 3;
                EXPECT_TRUE(askable) << "no letter of it is in 3 entries";
            }
            const QString sentence = quiz.sentences.sentenceFor(word);
            EXPECT_FALSE(sentence.isEmpty()) << "no sentence";
            const QRegularExpression holds(QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(word)),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
            EXPECT_TRUE(holds.match(sentence).hasMatch()) << "the sentence does not hold the word: "
                                                          << sentence.toStdString();
            EXPECT_LE(sentence.size(), 80) << "too long to say to a child";
        }
        // Every sentence is for a word of the list.
        EXPECT_EQ(quiz.sentences.count(), quiz.numofwords);

        Random random(7);
        const SteppingClock clock(0.001);
        std::set<int> asked;
        for (int n = 0; n < 600; ++n) {
            const QuestionResult r = quiz.findQuestion(random, clock);
            ASSERT_EQ(r.outcome, QuestionOutcome::Question) << "question " << n;
            EXPECT_TRUE(r.question.contains(u'_'));
            EXPECT_NE(r.wordindex[1], r.wordindex[2]);
            EXPECT_NE(r.wordindex[3], r.wordindex[1]);
            EXPECT_NE(r.wordindex[3], r.wordindex[2]);
            EXPECT_TRUE(r.hintwords[2].contains(u'_'));
            EXPECT_TRUE(r.hintwords[3].contains(u'_'));
            asked.insert(r.wordindex[1]);
        }
        // The draws reach across the list, not a corner of it.
        EXPECT_GE(int(asked.size()), quiz.numofwords * 8 / 10);
        for (int n = 0; n < 50; ++n) {
            const WholeWordQuestion w = quiz.findWholeWord(random);
            ASSERT_TRUE(w.found);
            EXPECT_FALSE(w.sentence.isEmpty()) << w.word.toStdString();
        }
    }
}
