/*
 * Runs the quiz's missing-letter questions and its answer record against real files in a temporary
 * folder, and checks the text form of the record and the CSV made from it. A test mostly builds a
 * Quiz, points its review at a records folder, reads a list and then draws and answers questions
 * through the helpers below. Reading a list brings in the record kept for that list's path, and
 * each answer writes it out again, so a new Quiz on the same path stands for the next session.
 * Random draws use fixed seeds, so a run can be repeated exactly.
 */
#include "quiz/progress.h"
#include "quiz/record_file.h"
#include "quiz_test_support.h"
#include "support/temp_dir.h"

#include "platform/core/random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// 120 words, each holding all five letters, so any letter drawn makes a
// question with hints.
std::vector<std::u32string> fiveLetterWords()
{
    // The letters must start in ascending order: next_permutation returns false once it wraps
    // round to that order, so all 5! = 120 arrangements come out. Starting from "tocba", the last
    // order, would give a list of one.
    std::u32string letters = U"abcot";
    std::vector<std::u32string> list;
    do
        list.push_back(letters);
    while (std::next_permutation(letters.begin(), letters.end()));
    return list;
}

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

// A file that cannot be opened gives the same empty array as an empty file; tests that compare
// with known content fail in both cases.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

TEST(AnswerRecord, MovesAWordUpOneBoxForARightFirstAnswerAndBackToOneForAnyOther)
{
    AnswerRecord record;
    const QString w = QStringLiteral("cat");
    const QDate d(2026, 12, 1);
    const struct
    {
        AnswerKind kind;
        // The box expected after the answer. The word is new, so the first step goes from 1 to 2;
        // the fifth shows that 5 is the top, and the last three that a fall to 1 is followed by a
        // normal climb.
        int box;
    } steps[] = {{AnswerKind::RightFirst, 2}, {AnswerKind::RightFirst, 3}, {AnswerKind::RightFirst, 4},
                 {AnswerKind::RightFirst, 5}, {AnswerKind::RightFirst, 5}, {AnswerKind::RightAfterHint, 1},
                 {AnswerKind::RightFirst, 2}, {AnswerKind::Missed, 1}};
    for (const auto &s : steps) {
        record.add(w, s.kind, d);
        EXPECT_EQ(record.words.at(w).box, s.box);
    }
    // Falling back to box 1 does not wipe the counts: six answers right first, one after the hint
    // and one missed still add up to 8.
    EXPECT_EQ(record.words.at(w).answers(), 8);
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

    // A quiz whose list and record are in the test's folder.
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

TEST_F(RecordFileTest, IsWrittenAfterEveryAnswerAndFoundAgainForTheSameList)
{
    Random random(3);
    Quiz quiz = quizWithRecord(1);
    const std::u32string missed = askAndAnswer(quiz, random, AnswerKind::Missed);
    const QString file = quiz.review.recordFile();
    ASSERT_TRUE(QFileInfo::exists(file));
    // The fields after the word are box 1, none right first, none after the hint, one missed, and
    // the date given by review.now.
    EXPECT_TRUE(fileBytes(file).contains("word\t" + q(missed).toUtf8() + "\t1\t0\t0\t1\t2026-12-01"));

    Quiz again = quizWithRecord(2);
    EXPECT_EQ(again.review.recordFile(), file);
    // The first quiz was session 1 and wrote its number with its answer, so reading the list again
    // makes this session 2.
    EXPECT_EQ(again.review.record().session, 2);
    EXPECT_EQ(again.review.record().words.at(q(missed)).missed, 1);

    // The record follows the file: the same path with other words (the
    // list edited) keeps it; another file has a record of its own.
    Quiz edited;
    edited.review.folder = records();
    readList(edited, listPath(), {U"dog", U"dig", U"dug"});
    EXPECT_EQ(edited.review.recordFile(), file);
    EXPECT_EQ(edited.review.record().words.at(q(missed)).missed, 1);
    Quiz other;
    other.review.folder = records();
    // The copy holds the very same words, so a record found by content instead of by path would
    // turn up here.
    readList(other, listPath() + QStringLiteral(".copy"), fiveLetterWords());
    EXPECT_NE(other.review.recordFile(), file);
    EXPECT_TRUE(other.review.record().words.empty());
}

TEST_F(RecordFileTest, ADamagedRecordIsSetAsideWithOneMessageAndANewOneBegins)
{
    Random random(5);
    Quiz first = quizWithRecord(1);
    askAndAnswer(first, random, AnswerKind::RightFirst);
    const QString file = first.review.recordFile();
    // The heading is good, but the word line has box 7, beyond the highest box of 5, and lacks its
    // counts and dates.
    const QByteArray damaged("Quillmere answer record 1\nword\tcat\t7\n");
    writeBytes(file, damaged.toStdString());

    Quiz second = quizWithRecord(2);
    const QStringList messages = second.review.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(file));
    EXPECT_TRUE(second.review.record().words.empty());
    // The damaged file is renamed, not deleted: exactly one file with the added ending must be
    // there, holding the same bytes as before.
    const QStringList aside = QDir(records()).entryList({QFileInfo(file).fileName() + QStringLiteral(".damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(records() + u'/' + aside[0]), damaged);

    askAndAnswer(second, random, AnswerKind::RightFirst);
    Quiz third = quizWithRecord(3);
    EXPECT_TRUE(third.review.takeMessages().isEmpty());
    // One word only: the answer given to the first quiz went aside with the damaged file, and the
    // new record holds just what the second quiz added.
    EXPECT_EQ(third.review.record().words.size(), 1u);
}

TEST_F(RecordFileTest, AFolderInPlaceOfTheRecordIsSetAsideToo)
{
    // This quiz answers nothing, so no record has been written yet; it is there to tell which path
    // the folder must take.
    Quiz first = quizWithRecord(1);
    ASSERT_TRUE(QDir().mkpath(first.review.recordFile()));
    Quiz second = quizWithRecord(2);
    EXPECT_EQ(second.review.takeMessages().size(), 1);
    Random random(1);
    askAndAnswer(second, random, AnswerKind::Missed);
    // A file cannot be renamed over a folder, so a regular file here shows that the folder was
    // moved out of the way first.
    EXPECT_TRUE(QFileInfo(second.review.recordFile()).isFile());
}

// Writes bigger and bigger records in a child process that is killed at
// once; whenever it dies, the file holds a whole record, old or new.
TEST_F(RecordFileTest, SurvivesACrashAtAnyMomentOfAWrite)
{
    const QString file = records() + QStringLiteral("/crash.txt");
    AnswerRecord record;
    record.listPath = QStringLiteral("/l.txt");
    record.listHash = "00";
    // Many words make each write longer, which gives the kill a better chance of landing inside
    // one.
    for (int w = 0; w < 3000; ++w)
        record.add(QStringLiteral("word%1").arg(w), AnswerKind::Missed, QDate(2026, 12, 1));
    // One complete save comes first, so a child killed before finishing its own first write still
    // leaves a whole record to read.
    ASSERT_TRUE(saveRecord(file, record));

    // The wait before the kill grows from 200 microseconds in round 0 to 200 + 700 * 39 = 27,500
    // in round 39, which spreads the kills over different moments of the writes.
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves its loop; only the kill ends it, so it cannot fall through into
        // the parent's checks.
        if (child == 0) {
            AnswerRecord bigger = record;
            for (int n = 0;; ++n) {
                bigger.session = n;
                saveRecord(file, bigger);
            }
        }
        ::usleep(useconds_t(200 + 700 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        SCOPED_TRACE(round);
        // The child has been waited for, so nothing is writing while the file is read.
        const auto back = AnswerRecord::fromText(fileBytes(file));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->words.size(), 3000u);
    }
}

// A file-size limit makes every write past it fail as a full disc does.
TEST_F(RecordFileTest, AFullDiscLeavesTheOldRecordAsItWas)
{
    const QString file = records() + QStringLiteral("/full.txt");
    AnswerRecord record;
    record.listPath = QStringLiteral("/l.txt");
    record.listHash = "00";
    record.add(QStringLiteral("cat"), AnswerKind::Missed, QDate(2026, 12, 1));
    ASSERT_TRUE(saveRecord(file, record));
    const QByteArray before = fileBytes(file);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit
        // returns an error instead, which is what saveRecord() has to deal with.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit is set in the child alone and leaves the parent as it was. The 2000 words take
        // at least 32 bytes a line, some 64,000 in all, far beyond 4096.
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        AnswerRecord bigger = record;
        for (int w = 0; w < 2000; ++w)
            bigger.add(QStringLiteral("word%1").arg(w), AnswerKind::RightFirst, QDate(2026, 12, 2));
        // Exit code 0 means that the save was reported as failed, which is the result wanted.
        // _exit() skips the exit handlers and buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(saveRecord(file, bigger) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code, so this comes before the code is looked at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the limit was reported as done";
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(QDir(records()).entryList(QDir::Files).size(), 1) << "a temporary file was left behind";
}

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

TEST_F(RecordFileTest, BoxesMoveAcrossSessionsAndBoxOneComesFirst)
{
    Random random(8);
    std::u32string known, missed;
    {
        // The quiz ends with its block, so the next session knows only what the record file tells
        // it.
        Quiz monday = quizWithRecord(7);
        monday.review.enabled = true;
        known = askAndAnswer(monday, random, AnswerKind::RightFirst);
        do
            missed = askAndAnswer(monday, random, AnswerKind::Missed);
        while (missed == known);
    }
    {
        // Next session: the missed word (box 1) first, then the known one (box 2, due every session).
        Quiz tuesday = quizWithRecord(8);
        tuesday.review.enabled = true;
        EXPECT_EQ(askAndAnswer(tuesday, random, AnswerKind::RightFirst), missed);
        EXPECT_EQ(askAndAnswer(tuesday, random, AnswerKind::RightFirst), known);
        // Both answers today were right the first time, so the missed word goes from box 1 to 2
        // and the known one from 2 to 3.
        EXPECT_EQ(tuesday.review.record().words.at(q(missed)).box, 2);
        EXPECT_EQ(tuesday.review.record().words.at(q(known)).box, 3);
    }
    {
        // Box 3 rests two sessions, box 2 one: only the word of box 2 is due,
        // and box-2 words come on every second question.
        Quiz wednesday = quizWithRecord(9);
        wednesday.review.enabled = true;
        EXPECT_NE(askAndAnswer(wednesday, random, AnswerKind::RightFirst), missed);
        EXPECT_EQ(askAndAnswer(wednesday, random, AnswerKind::Missed), missed);
        EXPECT_EQ(wednesday.review.record().words.at(q(missed)).box, 1);
        // Totals are kept by the date from review.now, so Tuesday's and Monday's answers do not
        // show up here.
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
