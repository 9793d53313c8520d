#include "quiz/progress.h"
#include "quiz_test_support.h"
#include "support/temp_dir.h"

#include "platform/core/random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Days are all in December 2026 at nine o'clock, so a test names a session by the day of the month
// alone and never depends on the real date.
QDateTime day(int d) { return QDateTime(QDate(2026, 12, d), QTime(9, 0)); }

// One question drawn; returns its word.
std::u32string ask(Quiz &quiz, Random &random)
{
    SteppingClock clock(0.0);
    quiz.awaitinganswer = true;
    const QuestionResult r = quiz.findQuestion(random, clock);
    EXPECT_EQ(r.outcome, QuestionOutcome::Question);
    // The list counts from 1, so wordindex[1] is used as it stands as an index into words, with no
    // 1 taken off.
    return quiz.words[size_t(r.wordindex[1])];
}

// The question on screen answered this way.
void answer(Quiz &quiz, AnswerKind how)
{
    // The right letter is fetched before any call to go(), while the question it belongs to is
    // still the one on screen.
    const QString right = quiz.missingLetterText();
    // No word these tests answer questions about has a "z" in it, so this is wrong for any letter
    // left out. A list with a "z" would need another wrong answer here.
    const QString wrong = QStringLiteral("z");
    // The second argument of go() says whether this is the try after the hint. Hence one call for
    // RightFirst, and for the other two kinds a wrong first try followed by a second one that
    // settles the question.
    switch (how) {
    case AnswerKind::RightFirst: quiz.go(right, false); break;
    case AnswerKind::RightAfterHint: quiz.go(wrong, false); quiz.go(right, true); break;
    case AnswerKind::Missed: quiz.go(wrong, false); quiz.go(wrong, true); break;
    }
}

// Returns the word asked, so a test can follow that word through later questions and look it up in
// the record.
std::u32string askAndAnswer(Quiz &quiz, Random &random, AnswerKind how)
{
    const std::u32string word = ask(quiz, random);
    answer(quiz, how);
    return word;
}

// Writes the words one per line and reads them as a list.
void readList(Quiz &quiz, const QString &path, const std::vector<std::u32string> &list)
{
    // The list goes through a file, not straight into the quiz, because the record is found by the
    // list's path.
    std::string text;
    for (const auto &w : list)
        text += encodeUtf8(w) + "\n";
    writeBytes(path, text);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with whatever the quiz then holds.
    ASSERT_EQ(quiz.readWordList(path).status, FileStatus::Ok);
}

} // namespace

TEST(AnswerRecord, ReadsBackWhatItWritesWordsWithTabsAndBackslashesIncluded)
{
    AnswerRecord record;
    record.listPath = QStringLiteral("/home/ann/lists/week 3.txt");
    record.listHash = listDigest("cat\ndog\n");
    record.session = 4;
    record.add(QStringLiteral("cat"), AnswerKind::RightFirst, QDate(2026, 12, 1));
    record.add(QStringLiteral("cat"), AnswerKind::RightFirst, QDate(2026, 12, 2));
    record.add(QStringLiteral("ice\tcream\\"), AnswerKind::RightAfterHint, QDate(2026, 12, 2));
    record.add(QStringLiteral("straße"), AnswerKind::Missed, QDate(2026, 12, 3));

    // The texts are compared first, which covers whatever toText() writes. The single fields are
    // checked as well, because a value that toText() left out would be missing from both texts and
    // go unnoticed.
    const auto back = AnswerRecord::fromText(record.toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toText(), record.toText());
    // A new word starts in box 1, and two answers right the first time move it to 2 and then 3.
    EXPECT_EQ(back->words.at(QStringLiteral("cat")).box, 3);
    EXPECT_EQ(back->words.at(QStringLiteral("ice\tcream\\")).afterHint, 1);
    EXPECT_EQ(back->words.at(QStringLiteral("straße")).lastAsked, QDate(2026, 12, 3));
    // 2 December has one answer of each kind: the second "cat" and the word with the tab and the
    // backslash.
    EXPECT_EQ(back->days.at(QDate(2026, 12, 2)).rightFirst, 1);
    EXPECT_EQ(back->days.at(QDate(2026, 12, 2)).afterHint, 1);
}

TEST(AnswerRecord, ARecordEditedByHandIsWrittenBackAsItWasRead)
{
    // The digest "ab" is replaced in the first case by bytes that are UTF-8 for "a", "ü" and
    // U+021D. The last does not fit in Latin-1, so a digest passed through that encoding on the
    // way in or out would come back changed.
    const QByteArray heading("Quillmere answer record 1\nlist\t/l.txt\ncontent\tab\nsession\t1\n");
    const struct
    {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"a letter beyond Latin-1 in the digest", QByteArray(heading).replace("\tab", "\ta\xc3\xbc\xc8\x9d")},
        {"a year before 1000", heading + "word\tcat\t1\t0\t0\t1\t0999-01-05\t1\nday\t0999-01-05\t0\t0\t1\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = AnswerRecord::fromText(c.text);
        ASSERT_TRUE(read);
        const auto again = AnswerRecord::fromText(read->toText());
        ASSERT_TRUE(again) << read->toText().toStdString();
        // The second text is compared with the first one written, not with the hand-made input, so
        // toText() may add its own comment lines as long as nothing changes from then on.
        EXPECT_EQ(again->toText(), read->toText());
        EXPECT_EQ(again->listHash, read->listHash);
    }
}

// Boxes move by days: up one box on a day the word is due, at its first
// answer of the day, so at most one box a day; any answer not right the
// first time sends it back to box 1.
TEST(AnswerRecord, MovesAWordUpAtMostOneBoxADayWhenDueAndCountsItLearnedOnItsThirdDay)
{
    AnswerRecord record;
    const QString w = QStringLiteral("cat");
    const QDate d0(2026, 12, 1);
    const struct
    {
        int day;
        AnswerKind kind;
        int box;
        int dueIn; // days from `day`
        int learnedOn; // day, -1: not yet
    } steps[] = {
        {0, AnswerKind::RightFirst, 2, 1, -1},
        {0, AnswerKind::RightFirst, 2, 1, -1},    // once a day
        {1, AnswerKind::RightFirst, 3, 3, -1},
        {2, AnswerKind::RightFirst, 3, 2, 2},     // not due: the box stays; the third day: learned
        {4, AnswerKind::RightFirst, 4, 7, 2},
        {11, AnswerKind::RightFirst, 5, 14, 2},
        {11, AnswerKind::Missed, 1, 0, 2},
        {11, AnswerKind::RightFirst, 1, 0, 2},    // asked today already (and it rose today)
        {12, AnswerKind::RightAfterHint, 1, 0, 2},
        {12, AnswerKind::RightFirst, 1, 0, 2},    // right again after today's miss: practice, not yet proof
        {13, AnswerKind::RightFirst, 2, 1, 2},    // the day's first answer
        {27, AnswerKind::RightFirst, 3, 3, 2},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.day);
        const QDate day = d0.addDays(s.day);
        record.add(w, s.kind, day);
        const WordRecord &r = record.words.at(w);
        EXPECT_EQ(r.box, s.box);
        EXPECT_EQ(r.due, day.addDays(s.dueIn));
        EXPECT_EQ(r.learnedOn, s.learnedOn < 0 ? QDate() : d0.addDays(s.learnedOn));
    }
    EXPECT_EQ(record.words.at(w).answers(), 12);
    EXPECT_EQ(record.learnedBetween(d0, d0.addDays(1)), 0);
    EXPECT_EQ(record.learnedBetween(d0.addDays(2), d0.addDays(2)), 1);
    EXPECT_EQ(record.learnedBetween(d0, d0.addDays(30)), 1);
}

TEST(AnswerRecord, RefusesWhatIsNotAWholeRecord)
{
    AnswerRecord good;
    good.listPath = QStringLiteral("/l.txt");
    good.listHash = "ab";
    good.add(QStringLiteral("cat"), AnswerKind::Missed, QDate(2026, 12, 1));
    // The patched cases below look for exact pieces of this text. If the format changed so that a
    // piece was no longer found, the replace would do nothing, the record would stay good and the
    // case would fail, so they must be kept in step with toText().
    const QByteArray whole = good.toText();
    const struct
    {
        const char *what;
        // The binary case gives its length, 30, because the bytes contain a NUL at which a plain C
        // string would end. The case cut short loses the last "\t1\n", which leaves the day line
        // one field short.
        QByteArray text;
    } cases[] = {
        {"empty", QByteArray()},
        {"another program's file", QByteArray("[General]\nwordList=/tmp/x.txt\n")},
        {"binary", QByteArray("Quillmere answer record 1\n\xff\xfe\x00\x01\n", 30)},
        {"cut short", whole.left(whole.size() - 3)},
        {"a box out of range", QByteArray(whole).replace("word\tcat\t1", "word\tcat\t9")},
        {"a negative count", QByteArray(whole).replace("\t0\t0\t1\t", "\t0\t-4\t1\t")},
        {"a bad date", QByteArray(whole).replace("2026-12-01\t0", "2026-13-01\t0")},
        {"an unknown line", whole + "mystery\t1\n"},
        {"no heading", QByteArray("Quillmere answer record 1\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A refusal must come with a reason as well, so the caller has something to report.
        QString why;
        EXPECT_FALSE(AnswerRecord::fromText(c.text, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

// Keeps a list and a records folder inside the test's temporary folder. Calling quizWithRecord()
// again reads the same path with a new Quiz, which takes up the record the earlier one wrote and
// so acts as a later session.
class RecordFileTest : public TempDirTest
{
protected:
    QString records() const { return QString::fromStdString(folder()) + QStringLiteral("/records"); }
    QString listPath() const { return QString::fromStdString(path("week 1.txt")); }

    // A quiz whose list and journal are in the test's folder.
    Quiz quizWithRecord(int dayOfMonth)
    {
        Quiz quiz;
        // The folder and the clock must be set before the list is read, since that is when the
        // record is looked up, loaded or set aside.
        quiz.review.folder = records();
        // The day is captured by value because the function is kept in the quiz and called long
        // after this one has returned.
        quiz.review.now = [dayOfMonth] { return day(dayOfMonth); };
        readList(quiz, listPath(), fiveLetterWords());
        return quiz;
    }
};

TEST(Review, BringsAMissedWordBackAfterTwoToFourOtherQuestionsUntilItIsRightFirstTime)
{
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        Quiz quiz = quizWith(fiveLetterWords());
        quiz.review.enabled = true;
        const std::u32string missed = askAndAnswer(quiz, random, AnswerKind::Missed);

        // It comes back and is answered only after the hint, so it comes back
        // once more; then it is right the first time.
        for (AnswerKind then : {AnswerKind::RightAfterHint, AnswerKind::RightFirst}) {
            // Counts the questions answered between two showings of the word. The limit of 10 ends
            // the loop if the word never returns, and the check for at most 4 then fails.
            int others = 0;
            while (ask(quiz, random) != missed && others < 10) {
                answer(quiz, AnswerKind::RightFirst);
                ++others;
            }
            // The loop stopped with the missed word on screen and unanswered, so this answers that
            // very question.
            answer(quiz, then);
            EXPECT_GE(others, 2);
            EXPECT_LE(others, 4);
        }
        // 0 means that no word is due, which cannot be mistaken for a word because the list counts
        // from 1. The other words went to box 2 when answered and wait for a later session.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(quiz.review.chooseWord(quiz.words, quiz.numofwords, random), 0);
    }
}

// With the review on, the word just answered is never asked again at once
// while the list holds another: not when it was missed or answered after
// the hint (it comes back after two to four others), not when an earlier
// day's box brings it, not when the random draw hits it.
TEST_F(RecordFileTest, TheWordJustAnsweredIsNeverAskedAgainAtOnce)
{
    const std::vector<std::u32string> few{U"abc", U"bca", U"cab", U"acb"};
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        // Yesterday: every word missed, so every one is in box 1 today.
        {
            Quiz yesterday;
            yesterday.review.folder = records() + QString::number(seed);
            yesterday.review.now = [] { return day(7); };
            readList(yesterday, listPath(), few);
            for (int k = 0; k < 8; ++k)
                askAndAnswer(yesterday, random, AnswerKind::Missed);
        }
        Quiz quiz;
        quiz.review.folder = records() + QString::number(seed);
        quiz.review.now = [] { return day(8); };
        readList(quiz, listPath(), few);
        quiz.review.enabled = true;
        std::u32string last;
        for (int k = 0; k < 40; ++k) {
            const AnswerKind how = k % 3 == 0 ? AnswerKind::RightAfterHint : k % 3 == 1 ? AnswerKind::Missed
                                                                                      : AnswerKind::RightFirst;
            const std::u32string word = askAndAnswer(quiz, random, how);
            EXPECT_NE(word, last) << "question " << k;
            last = word;
        }
    }
}

TEST_F(RecordFileTest, BoxesMoveByDaysAndBoxOneComesFirst)
{
    Random random(8);
    std::u32string known, missed;
    {
        Quiz monday = quizWithRecord(7);
        monday.review.enabled = true;
        known = askAndAnswer(monday, random, AnswerKind::RightFirst);
        do
            missed = askAndAnswer(monday, random, AnswerKind::Missed);
        while (missed == known);
    }
    {
        // The next day: the missed word (box 1) first, then the known one (box 2, due after a day).
        Quiz tuesday = quizWithRecord(8);
        tuesday.review.enabled = true;
        EXPECT_EQ(askAndAnswer(tuesday, random, AnswerKind::RightFirst), missed);
        EXPECT_EQ(askAndAnswer(tuesday, random, AnswerKind::RightFirst), known);
        EXPECT_EQ(tuesday.review.record().words.at(q(missed)).box, 2);
        EXPECT_EQ(tuesday.review.record().words.at(q(known)).box, 3);
    }
    {
        // Box 3 rests three days, box 2 one: only the word of box 2 is due,
        // and the due words come on every second question.
        Quiz wednesday = quizWithRecord(9);
        wednesday.review.enabled = true;
        EXPECT_NE(askAndAnswer(wednesday, random, AnswerKind::RightFirst), missed);
        EXPECT_EQ(askAndAnswer(wednesday, random, AnswerKind::Missed), missed);
        EXPECT_EQ(wednesday.review.record().words.at(q(missed)).box, 1);
        EXPECT_EQ(wednesday.review.record().days.at(QDate(2026, 12, 9)).missed, 1);
    }
}

TEST_F(RecordFileTest, AReviewedWordWhoseQuestionIsReplacedUnansweredKeepsItsTurn)
{
    // The program can put a new question over one nobody answered (the
    // quiz's first question is asked twice at start-up): the word of the
    // replaced question is asked next, whichever turn it had.
    Random random(8);
    std::u32string missedEarlier, missedNow;
    {
        Quiz monday = quizWithRecord(7);
        monday.review.enabled = true;
        missedEarlier = askAndAnswer(monday, random, AnswerKind::Missed);
    }
    Quiz tuesday = quizWithRecord(8);
    tuesday.review.enabled = true;
    EXPECT_EQ(ask(tuesday, random), missedEarlier); // box 1, replaced unanswered
    EXPECT_EQ(askAndAnswer(tuesday, random, AnswerKind::Missed), missedEarlier);
    int others = 0;
    // Only answered questions are counted. When the loop ends, the word's question is on screen
    // unanswered, and the last check draws over it and must get the same word.
    for (; ask(tuesday, random) != missedEarlier && others < 10; ++others)
        answer(tuesday, AnswerKind::RightFirst);
    EXPECT_GE(others, 2); // back in this session's turn, replaced unanswered
    EXPECT_LE(others, 4);
    EXPECT_EQ(askAndAnswer(tuesday, random, AnswerKind::RightFirst), missedEarlier);
}

TEST_F(RecordFileTest, WithTheOptionOffTheQuestionsAreExactlyThoseOfAQuizWithoutARecord)
{
    // A record full of missed words...
    {
        Random random(2);
        Quiz quiz = quizWithRecord(1);
        for (int k = 0; k < 6; ++k)
            askAndAnswer(quiz, random, AnswerKind::Missed);
    }
    // Nothing here sets review.enabled, so this also relies on the option being off in a new Quiz.
    Quiz withRecord = quizWithRecord(2);
    Quiz without = quizWith(fiveLetterWords());
    // Each quiz has its own generator with the same seed, so their draws can be compared one by
    // one.
    Random a(99), b(99);
    for (int k = 0; k < 30; ++k) {
        SCOPED_TRACE(k);
        const AnswerKind how = k % 3 == 0 ? AnswerKind::Missed : AnswerKind::RightFirst;
        EXPECT_EQ(askAndAnswer(withRecord, a, how), askAndAnswer(without, b, how));
    }
    // Equal next numbers show that both quizzes drew equally often; one extra draw for the review
    // would put the two out of step even if the words had matched so far.
    EXPECT_EQ(a.next(), b.next());
}

TEST(ProgressCsv, QuotesWhatNeedsQuotingAndNeverWritesAFormula)
{
    const struct
    {
        QString word;
        // A word starting with =, +, - or @ gets an apostrophe in front, so a spreadsheet takes it
        // as text. Quoting comes after that: =HYPERLINK("x") contains quotes, so they are doubled
        // and the whole field, apostrophe included, is put in quotes.
        QByteArray field;
    } cases[] = {
        {QStringLiteral("cat"), "cat"},
        {QStringLiteral("ice cream"), "ice cream"},
        {QStringLiteral("say \"hi\""), "\"say \"\"hi\"\"\""},
        {QStringLiteral("=HYPERLINK(\"x\")"), "\"'=HYPERLINK(\"\"x\"\")\""},
        {QStringLiteral("+1"), "'+1"},
        {QStringLiteral("-a"), "'-a"},
        {QStringLiteral("@sum"), "'@sum"},
        {QStringLiteral("Straße"), "Straße"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        ProgressRow row{c.word, WordRecord{}};
        row.answers.missed = 1;
        const QByteArray csv = progressCsv({row}, {});
        EXPECT_EQ(csv.split('\n').at(1), c.field + ",1,0,0,1,\r");
    }
}
