/*
 * Tests the journal, a file of one line per answer kept for each child, and the record a quiz
 * builds from it. Some tests drive a whole Quiz through quizOn and play, so lines pass from an
 * answered question to disk and back into the record of a later Quiz. Others put lines into a
 * JournalWriter themselves and read them with readJournals or readText, often from forked
 * processes that are killed, limited or run side by side. Everything lies under the fixture's
 * temporary folder. In the writer, hold only queues a line; writeHeld is what tries to put it on
 * disk, and a line that fails stays queued.
 */
#include "quiz/device_id.h"
#include "quiz/journal_file.h"
#include "quiz/journal_record.h"
#include "quiz/record_file.h"
#include "quiz_test_support.h"
#include "support/temp_dir.h"

#include "platform/core/random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A file that is missing or cannot be opened gives the same empty array as an empty file, so a
// failure shows up in the caller's comparison and not here.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The day is taken from the time as given, before the change to UTC, so near midnight it can
// differ from the date in the UTC field. Several tests search for exact fields made here: "cat"
// must give 1:c and the seconds must be 2.5.
JournalEntry answerEntry(const QString &word, AnswerKind result, QDateTime when)
{
    JournalEntry e;
    e.when = when.toUTC();
    e.day = when.date();
    e.listPath = QStringLiteral("/home/ann/week 1.txt");
    e.listName = QStringLiteral("week 1.txt");
    e.word = word;
    e.position = 1;
    e.letter = word.left(1);
    e.result = result;
    e.seconds = 2.5;
    e.tries = {QStringLiteral("x")};
    return e;
}

// Fixed in UTC, so the line spelled out in the round-trip test is the same in every time zone.
const QDateTime kMorning(QDate(2026, 12, 7), QTime(9, 0), Qt::UTC);

// The quiz is only told the records folder; its journals are expected beside it, under children/1,
// which is the child a Quiz has until a test sets another.
class JournalTest : public TempDirTest
{
protected:
    QString data() const { return QString::fromStdString(folder()) + QStringLiteral("/data"); }
    QString records() const { return data() + QStringLiteral("/records"); }
    QString childFolder() const { return data() + QStringLiteral("/children/1"); }
    QString listPath() const { return QString::fromStdString(path("week 1.txt")); }

    // Each call makes a fresh Quiz that knows nothing but what is on disk, so a second call acts
    // as a restart of the program, on whatever day is passed. The list is written again to the
    // same path, so the later quiz finds its earlier answers.
    Quiz quizOn(int dayOfMonth)
    {
        Quiz quiz;
        quiz.review.folder = records();
        // Local time, not UTC: the day written in the journal is then the one passed in, whatever
        // the time zone, while the UTC time beside it varies.
        quiz.review.now = [dayOfMonth] { return QDateTime(QDate(2026, 12, dayOfMonth), QTime(9, 0)); };
        std::string text;
        for (const auto &w : fiveLetterWords())
            text += encodeUtf8(w) + "\n";
        writeBytes(listPath(), text);
        EXPECT_EQ(quiz.readWordList(listPath()).status, FileStatus::Ok);
        return quiz;
    }

    // One question asked and answered right (or missed); returns its word.
    static QString play(Quiz &quiz, Random &random, bool right)
    {
        SteppingClock clock(0.0);
        quiz.awaitinganswer = true;
        const QuestionResult r = quiz.findQuestion(random, clock);
        EXPECT_EQ(r.outcome, QuestionOutcome::Question);
        if (right) {
            quiz.go(quiz.missingLetterText(), false);
        } else {
            // A miss takes two wrong goes, and both end up in the journal as tries. This works
            // only with words whose missing letter is not z.
            quiz.go(QStringLiteral("z"), false);
            quiz.go(QStringLiteral("z"), true);
        }
        // The wordindex entry is a place in quiz.words, so this is the whole word and not just the
        // letter that was asked for.
        return QString::fromStdU32String(quiz.words[size_t(r.wordindex[1])]);
    }

    // Adds up the answers of each word, so a word asked twice counts twice, which the size of the
    // map would not show.
    static int answers(const AnswerRecord &record)
    {
        int n = 0;
        for (const auto &w : record.words)
            n += w.second.answers();
        return n;
    }

    static JournalRead readText(const QByteArray &text)
    {
        JournalRead read;
        readJournalText(text, read);
        return read;
    }
};
} // namespace

// A tab separates fields and a newline ends a line, so text holding either must be escaped on
// writing and restored on reading.
TEST(JournalEntry, EveryKindOfLineReadsBackAsWritten)
{
    // The word holds a real tab and a real backslash. Each is written as two characters, a
    // backslash with a t and a doubled backslash, so neither can be taken for a separator or the
    // start of another escape.
    JournalEntry letter = answerEntry(QStringLiteral("ice\tcream\\"), AnswerKind::RightAfterHint, kMorning);
    letter.position = 3;
    letter.letter = QStringLiteral("e");
    letter.tries = {QStringLiteral("\rq"), QStringLiteral("e")};
    // The odd 1234 ms make the time 09:00:01.234, so a format that dropped the milliseconds would
    // be caught.
    JournalEntry whole = answerEntry(QStringLiteral("straße"), AnswerKind::Missed, kMorning.addMSecs(1234));
    whole.question = QuestionKind::WholeWord;
    // A question for a whole word has no letter asked, hence position 0 and an empty letter;
    // positions of letters count from 1, as in 3 for the e of "ice".
    whole.position = 0;
    whole.letter.clear();
    whole.tries = {QStringLiteral("strase"), QStringLiteral("strasse\n")};
    JournalEntry carried = answerEntry(QStringLiteral("cat"), AnswerKind::RightFirst, kMorning);
    carried.kind = JournalKind::Carried;
    carried.carried.box = 4;
    carried.carried.rightFirst = 7;
    carried.carried.missed = 2;
    // The whole-word counts are a part of the word's totals, and a line where the part exceeds the
    // whole is refused on reading. These ones stay below the 7 and 2 set above.
    carried.carried.spelled = {1, 0, 1};
    carried.carried.lastAsked = QDate(2026, 11, 30);
    JournalEntry day = carried;
    day.kind = JournalKind::CarriedDay;
    day.carriedDay = QDate(2026, 11, 29);
    day.carriedTotals = {3, 1, 2, {1, 0, 0}};
    JournalEntry mistake = carried;
    mistake.kind = JournalKind::CarriedMistake;
    mistake.word = QStringLiteral("ie");
    mistake.carriedMistake = {5, {QStringLiteral("field"), QStringLiteral("piece")}};
    JournalEntry restart = carried;
    restart.kind = JournalKind::Restart;

    for (const JournalEntry *e : {&letter, &whole, &carried, &day, &mistake, &restart}) {
        const QByteArray line = e->toLine();
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1);
        // fromLine expects the line without its newline, so that one byte is taken off first.
        const auto back = JournalEntry::fromLine(QByteArrayView(line).chopped(1));
        ASSERT_TRUE(back);
        // Writing the parsed entry again compares whatever the line holds without naming each
        // field. The time is compared on its own too, since precision lost in writing would still
        // give two equal lines.
        EXPECT_EQ(back->toLine(), line);
        EXPECT_EQ(back->when, e->when);
    }
    // Fixes the file format itself: kind, UTC time, day, list path, list name, word, kind of
    // question, position and letter, result, seconds, then the tries. The tries come last because
    // their number varies.
    EXPECT_EQ(letter.toLine(), "answer\t2026-12-07T09:00:00.000Z\t2026-12-07\t/home/ann/week 1.txt\tweek 1.txt\t"
                               "ice\\tcream\\\\\tletter\t3:e\thint\t2.5\t\\rq\te\n");
    // Equal lines alone would not prove that the escaped newline came back as a real one, so the
    // tries themselves are compared.
    EXPECT_EQ(JournalEntry::fromLine(QByteArrayView(whole.toLine()).chopped(1))->tries, whole.tries);
}

// Every line that cannot be read is passed over and counted; every other
// line is kept, CR LF line ends (a Windows editor) included.
TEST_F(JournalTest, LinesThatCannotBeReadArePassedOverAndCountedAndTheRestKept)
{
    const QByteArray good = answerEntry(QStringLiteral("cat"), AnswerKind::RightFirst, kMorning).toLine();
    const QByteArray other = answerEntry(QStringLiteral("dog"), AnswerKind::Missed, kMorning.addSecs(60)).toLine();
    // Most bad lines are a copy of the good one with a field changed. If a replace found nothing,
    // the copy would stay good and give a third entry, so the size check below fails and no case
    // can pass by accident. In the first such case "abc" lands where the seconds were; in the date
    // case the trailing tab picks the day field, as the time has a T there.
    const struct
    {
        const char *what;
        QByteArray bad;
        // How many lines must be reported. Empty lines and remarks starting with # are ignored
        // without being counted, hence 0 for them.
        int unreadable;
    } cases[] = {
        {"nothing wrong", "", 0},
        {"an empty line and a remark", "\n# checked by Mum\n", 0},
        {"a count of letters", QByteArray(good).replace("\tright\t", "\tright\tabc\t").replace("\t2.5\t", "\t"), 1},
        {"a huge number", QByteArray(good).replace("\t1:c\t", "\t2147483647:c\t"), 1},
        {"seconds that are not a number", QByteArray(good).replace("\t2.5\t", "\tnan\t"), 1},
        {"an unknown kind", "mystery\t1\n", 1},
        {"a date that is no date", QByteArray(good).replace("2026-12-07\t", "2026-02-30\t"), 1},
        {"a bad escape", QByteArray(good).replace("\tcat\t", "\tc\\at\t"), 1},
        {"not UTF-8", QByteArray(good).replace("\tcat\t", "\tc\xff" "t\t"), 1},
        {"an unknown result", QByteArray(good).replace("\tright\t", "\tperfect\t"), 1},
        {"a line cut in two", good.left(30) + "\n", 1},
        {"two bad lines", "x\ny\n", 2},
        {"a box out of range", "carried\t2026-12-07T09:00:00.000Z\t2026-12-07\t/l\tl\tcat\t9\t0\t0\t0\t0\t0\t0\t-\n", 1},
        {"a whole-word part larger than the whole",
         "carried\t2026-12-07T09:00:00.000Z\t2026-12-07\t/l\tl\tcat\t1\t0\t0\t1\t0\t0\t2\t-\n", 1},
    };
    for (bool crlf : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (crlf ? " (CR LF)" : ""));
            // The bad text sits between two good lines, so the reader has to find its place again
            // after it. The line ends are changed only once all is joined, so the heading and the
            // bad lines get CR LF as well.
            QByteArray text = journalHeading() + good + c.bad + other;
            if (crlf)
                text.replace("\n", "\r\n");
            const JournalRead read = readText(text);
            EXPECT_EQ(read.unreadable, c.unreadable);
            ASSERT_EQ(read.entries.size(), 2u);
            EXPECT_EQ(read.entries[0].word, QStringLiteral("cat"));
            EXPECT_EQ(read.entries[1].word, QStringLiteral("dog"));
        }
    }
    // A last line torn by a crash: passed over, the one before it kept.
    const JournalRead torn = readText(journalHeading() + good + other.left(other.size() - 9));
    // The 9 bytes cut off are "ed", a tab, "2.5", a tab, "x" and the newline, so the line stops at
    // "miss": an unknown result with no seconds after it.
    EXPECT_EQ(torn.entries.size(), 1u);
    EXPECT_EQ(torn.unreadable, 1);
}

TEST_F(JournalTest, EveryAnswerIsALineOfTheChildsJournalFoundAgainForTheSameList)
{
    Random random(3);
    Quiz quiz = quizOn(1);
    const QString missed = play(quiz, random, false);
    const QString file = quiz.review.journalFile();
    EXPECT_TRUE(file.startsWith(childFolder() + QStringLiteral("/journal-"))) << file.toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".tsv")));
    const QByteArray text = fileBytes(file);
    EXPECT_TRUE(text.startsWith(QByteArray(kJournalHeader) + '\n'));
    // The search starts at the day because the UTC time before it depends on the time zone of the
    // machine.
    EXPECT_TRUE(text.contains("\t2026-12-01\t" + listPath().toUtf8() + "\tweek 1.txt\t" + missed.toUtf8() +
                              "\tletter\t"))
        << text.toStdString();
    // The two z are the two wrong goes of play, and 0.0 comes from the clock that play makes.
    EXPECT_TRUE(text.endsWith("\tmissed\t0.0\tz\tz\n")) << text.toStdString();

    Quiz again = quizOn(2);
    EXPECT_EQ(again.review.journalFile(), file) << "one journal a computer";
    EXPECT_EQ(again.review.record().words.at(missed).missed, 1);
    EXPECT_EQ(QDir(childFolder()).entryList(QDir::Files).size(), 1);

    // Another list's answers go to the same journal, and are its own.
    Quiz other;
    other.review.folder = records();
    // This list has another path but the same child and computer, so the journal is the same file;
    // the list named in each line keeps the answers apart.
    writeBytes(listPath() + QStringLiteral(".copy"), "abcot\nbacot\ncabot\n");
    ASSERT_EQ(other.readWordList(listPath() + QStringLiteral(".copy")).status, FileStatus::Ok);
    EXPECT_EQ(other.review.journalFile(), file);
    EXPECT_TRUE(other.review.record().words.empty());
}

TEST_F(JournalTest, AHandEditedJournalKeepsEveryGoodLineAndSaysOnceHowManyWereNot)
{
    Random random(4);
    QString right;
    {
        Quiz quiz = quizOn(1);
        right = play(quiz, random, true);
        play(quiz, random, false);
        play(quiz, random, true);
    }
    Quiz first = quizOn(2);
    const QString file = first.review.journalFile();
    ASSERT_EQ(answers(first.review.record()), 3);
    // Opened in an editor that writes CR LF, a line added by hand and another cut.
    QByteArray text = fileBytes(file);
    text.replace("\n", "\r\n");
    // Put in front of the first answer, so every good line comes after the bad ones. The first
    // added line has no known kind and the second is an answer cut after one field, which makes
    // the 2 of the message.
    text.insert(text.indexOf("answer\t"), "I added this\r\nanswer\t2026\r\n");
    writeBytes(file, text.toStdString());

    Quiz second = quizOn(3);
    EXPECT_EQ(answers(second.review.record()), 3);
    // Relies on the fixed seed: the third question, also answered right, must be about another
    // word, or this count would be 2.
    EXPECT_EQ(second.review.record().words.at(right).rightFirst, 1);
    const QStringList messages = second.review.takeMessages();
    EXPECT_EQ(messages, QStringList{"2 lines of the record could not be read; every other answer is kept."});
    // Answers go on being appended after the edited lines.
    play(second, random, true);
    EXPECT_TRUE(second.review.takeMessages().isEmpty()) << "told once";
    // The journal now mixes CR LF lines with one ending in a bare LF; 3 kept and 1 appended make
    // 4.
    EXPECT_EQ(answers(quizOn(4).review.record()), 4);
}

// Whatever is in the journal's place (a folder, a link to another file, a
// link to nothing), nothing is written through it: the answers are held,
// the child told once, and they are all written, once each, when the
// journal can be written again.
TEST_F(JournalTest, WhatIsInTheJournalsPlaceIsNeverWrittenThroughAndTheAnswersWaitForIt)
{
    const QString target = QString::fromStdString(path("bashrc"));
    const struct
    {
        const char *what;
        // Puts the obstacle at the journal's path. QFile::link takes the file pointed at first and
        // the name of the link second.
        std::function<void(const QString &)> plant;
    } cases[] = {
        {"a folder", [](const QString &file) { QDir().mkpath(file); }},
        {"a link to a file", [&target](const QString &file) { QFile::link(target, file); }},
        {"a link to nothing", [this](const QString &file) {
             // Not even the folder of this target exists, so its absence later shows that nothing
             // was created through the link.
             QFile::link(QString::fromStdString(path("autostart/evil.desktop")), file);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the journal and the computer's id of the previous case, so each case starts
        // afresh and asks the quiz for its file name again.
        QDir(data()).removeRecursively();
        writeBytes(target, "export PATH\n");
        Random random(6);
        Quiz quiz = quizOn(1);
        const QString file = quiz.review.journalFile();
        play(quiz, random, true); // the first answer, written
        // The first answer goes with the folder, though the quiz still has it in memory. From here
        // on memory is one answer ahead of the disk.
        QDir(childFolder()).removeRecursively();
        QDir().mkpath(childFolder());
        c.plant(file);

        // The middle one is missed, so both right and missed answers are among those held.
        for (int k = 0; k < 3; ++k)
            play(quiz, random, k != 1);
        const QStringList told = quiz.review.takeMessages();
        EXPECT_EQ(told.size(), 1) << told.join('\n').toStdString();
        EXPECT_EQ(quiz.review.unwrittenAnswers(), 3u);
        EXPECT_EQ(answers(quiz.review.record()), 4) << "all counted in memory";
        EXPECT_EQ(fileBytes(target), "export PATH\n");
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("autostart"))));

        // Taken away: the answers held are written at the next question.
        if (QFileInfo(file).isDir())
            QDir(file).removeRecursively();
        else
            QFile::remove(file);
        play(quiz, random, true);
        EXPECT_EQ(quiz.review.unwrittenAnswers(), 0u);
        // Five questions were answered but the first was deleted, so 3 held and 1 new make 4. The
        // newline in the pattern ties it to the start of a line, and so needs the heading to have
        // been written again in the new file.
        EXPECT_EQ(fileBytes(file).count("\nanswer\t"), 4) << "the three held and the last, once each";
        EXPECT_TRUE(quiz.review.takeMessages().isEmpty());
    }
}

// Appends in a child process killed at once; whenever it dies, the journal
// reads whole but for the line being written, with every answer it reported
// written.
TEST_F(JournalTest, SurvivesAKillAtAnyMomentOfAnAppend)
{
    JournalWriter writer;
    writer.setFile(data(), QStringLiteral("1"), QStringLiteral("0123456789abcdef"));
    // The child is left running for 100 microseconds in the first round and 300 more in each later
    // one, up to 8800, so the kills fall at different points of the work.
    for (int round = 0; round < 30; ++round) {
        // The child sends one byte through this pipe for each answer it believes written. The
        // bytes stay readable after its death.
        int reported[2];
        ASSERT_EQ(::pipe(reported), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reported[0]);
            for (int n = 0;; ++n) {
                writer.hold(answerEntry(QStringLiteral("word%1").arg(n), AnswerKind::RightFirst, kMorning).toLine());
                // The byte goes out only after writeHeld has succeeded. A kill between the two
                // leaves the journal one answer ahead of the count, which is why done + 1 is
                // allowed below.
                if (writer.writeHeld() == 0 && ::write(reported[1], "x", 1) != 1)
                    _exit(1);
            }
        }
        ::close(reported[1]);
        ::usleep(useconds_t(100 + 300 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        int done = 0;
        char buffer[4096];
        // read gives 0 and ends the loop only when no write end is open: the parent has closed its
        // own and the child's closed when it died.
        for (ssize_t n; (n = ::read(reported[0], buffer, sizeof buffer)) > 0;)
            done += int(n);
        ::close(reported[0]);
        SCOPED_TRACE(round);
        // All rounds append to one journal, so the totals of the round before are taken off. With
        // 40 entries before and 52 now, 12 were written in this round, and the child must have
        // reported 11 or 12.
        static int before = 0, tornBefore = 0;
        const JournalRead read = readJournals(data(), QStringLiteral("1"));
        // The kernel may stop a write part way when the kill comes between
        // two pages of the file: the line being written is then cut (and told
        // as unreadable), never one written before it.
        EXPECT_LE(read.unreadable - tornBefore, 1) << "only the line being written when it died is cut";
        tornBefore = read.unreadable;
        const int written = int(read.entries.size()) - before;
        // This can also catch a torn line of an earlier round swallowing the first answer appended
        // after it, as that answer was reported but would not be read.
        EXPECT_GE(written, done);
        EXPECT_LE(written, done + 1) << "only the answer being written when it died";
        before = int(read.entries.size());
    }
}

// A file-size limit makes every write past it fail as a full disc does.
TEST_F(JournalTest, AFullDiscHoldsTheAnswersAndWritesEachOnceWhenThereIsRoom)
{
    JournalWriter writer;
    writer.setFile(data(), QStringLiteral("1"), QStringLiteral("0123456789abcdef"));
    writer.hold(answerEntry(QStringLiteral("first"), AnswerKind::RightFirst, kMorning).toLine());
    ASSERT_EQ(writer.writeHeld(), 0);
    const QByteArray before = fileBytes(writer.path());

    // The limit is set in a child process so that it does not hinder the rest of the tests. The
    // child reports by exit code: 2 if the limit did not act part way, 3 for a torn line, 4 if
    // lines were still held once there was room.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process; ignored, it lets the write fail with an error
        // that the writer can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard one stays unlimited so the soft one can be
        // raised again. A line here takes about 104 bytes, so nine fit in the 1000 (936 bytes) and
        // the tenth crosses the limit.
        rlimit limit{rlim_t(before.size() + 1000), RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        for (int w = 0; w < 40; ++w) {
            writer.hold(answerEntry(QStringLiteral("word%1").arg(w), AnswerKind::RightFirst, kMorning).toLine());
            // The result is not looked at, because failure is expected from about the tenth line
            // on; what counts is how many lines are still held.
            writer.writeHeld();
        }
        const size_t held = writer.held();
        if (held == 0 || held == 40)
            _exit(2); // the limit did not stop it where it should
        // A write that crosses the limit may put down part of a line, so the writer has to take
        // that part away again for this to hold.
        const QByteArray full = fileBytes(writer.path());
        if (!full.endsWith('\n') || readText(full).unreadable != 0)
            _exit(3); // a torn line was left
        // Room again.
        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(writer.writeHeld() == 0 && writer.held() == 0 ? 0 : 4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const QByteArray after = fileBytes(writer.path());
    EXPECT_TRUE(after.startsWith(before)) << "the earlier answers whole";
    const JournalRead read = readText(after);
    EXPECT_EQ(read.unreadable, 0);
    ASSERT_EQ(read.entries.size(), 41u);
    // Entry 0 is "first", written before the limit, so word w is entry w + 1 and there are 41 in
    // all.
    for (int w = 0; w < 40; ++w)
        EXPECT_EQ(read.entries[size_t(w + 1)].word, QStringLiteral("word%1").arg(w)) << "in order, each once";
}

// Two writers on one journal (two copies of the program) never mix their lines.
TEST_F(JournalTest, TwoWritersAppendingAtOnceKeepEveryLineWhole)
{
    constexpr int kLines = 300;
    pid_t children[2];
    // Each process makes its own writer after the fork, so they share nothing but the file. It
    // does not exist yet, so both may try to start it, and still one heading is expected.
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            JournalWriter writer;
            writer.setFile(data(), QStringLiteral("1"), QStringLiteral("0123456789abcdef"));
            for (int n = 0; n < kLines; ++n) {
                writer.hold(answerEntry(QStringLiteral("copy%1-%2").arg(c).arg(n), AnswerKind::Missed, kMorning)
                                .toLine());
                if (writer.writeHeld() != 0)
                    _exit(1);
            }
            // Without this the child would go on with the loop and fork children of its own.
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const JournalRead read = readJournals(data(), QStringLiteral("1"));
    EXPECT_EQ(read.unreadable, 0);
    EXPECT_EQ(read.entries.size(), size_t(2 * kLines));
    QByteArray text = fileBytes(childFolder() + QStringLiteral("/journal-0123456789abcdef.tsv"));
    EXPECT_EQ(text.count(kJournalHeader), 1) << "one heading";
}

// The first time, every record kept before the journal becomes the child's
// history; the files stay as they are, and it is done once.
TEST_F(JournalTest, RecordsKeptBeforeTheJournalAreCarriedOverOnceAndLeftAsTheyAre)
{
    QDir().mkpath(records());
    AnswerRecord week;
    week.listPath = listPath();
    week.listHash = "00";
    week.add(QStringLiteral("abcot"), AnswerKind::Missed, QDate(2026, 11, 2));
    week.add(QStringLiteral("bacot"), AnswerKind::RightFirst, QDate(2026, 11, 2));
    week.add(QStringLiteral("bacot"), AnswerKind::RightFirst, QDate(2026, 11, 3));
    week.add(QStringLiteral("cabot"), AnswerKind::RightFirst, QDate(2026, 11, 3), QuestionKind::WholeWord);
    week.addMistakes(QStringLiteral("cabot"), {QStringLiteral("ie")});
    // An earlier name for the same list, with an answer more.
    AnswerRecord earlier = week;
    // The copy keeps the list's path and hash, so the record still belongs to the list under its
    // other file name. The rest is emptied so that only the one answer added next is counted from
    // it.
    earlier.words.clear();
    earlier.days.clear();
    earlier.mistakes.clear();
    earlier.add(QStringLiteral("abcot"), AnswerKind::RightAfterHint, QDate(2026, 10, 20));
    const QString weekFile = recordFileName(records(), listPath());
    const QString earlierFile = records() + QStringLiteral("/week_1-0123456789ab.txt");
    writeBytes(weekFile, week.toText().toStdString());
    writeBytes(earlierFile, earlier.toText().toStdString());
    writeBytes(records() + QStringLiteral("/week_1-ba9876543210.txt"), "not a record\n");

    // The first run carries the records over and the second finds them already in the journal.
    // Carried over twice, the counts would double, such as 2 misses for "abcot".
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Quiz quiz = quizOn(7);
        const AnswerRecord &r = quiz.review.record();
        ASSERT_EQ(r.words.size(), 3u);
        // Its miss comes from one file and its answer after a hint from the other, so both files
        // must have been joined.
        const WordRecord &abcot = r.words.at(QStringLiteral("abcot"));
        EXPECT_EQ(abcot.missed, 1);
        EXPECT_EQ(abcot.afterHint, 1);
        EXPECT_EQ(abcot.box, 1);
        const WordRecord &bacot = r.words.at(QStringLiteral("bacot"));
        // Two answers right first time, on 2 and 3 November, leave the word in box 3 and due three
        // days after the last, on the 6th.
        EXPECT_EQ(bacot.box, 3);
        EXPECT_EQ(bacot.rightFirst, 2);
        EXPECT_EQ(bacot.lastAsked, QDate(2026, 11, 3));
        EXPECT_EQ(bacot.due, QDate(2026, 11, 6));
        EXPECT_EQ(r.words.at(QStringLiteral("cabot")).spelled.rightFirst, 1);
        // "bacot" and "cabot": the whole-word answer counts in the day's totals as well as in its
        // own part.
        EXPECT_EQ(r.days.at(QDate(2026, 11, 3)).rightFirst, 2);
        EXPECT_EQ(r.days.at(QDate(2026, 10, 20)).afterHint, 1);
        EXPECT_EQ(r.mistakes.at(QStringLiteral("ie")).count, 1);
        EXPECT_TRUE(quiz.review.takeMessages().isEmpty());
    }
    EXPECT_EQ(fileBytes(weekFile), week.toText());
    EXPECT_EQ(fileBytes(earlierFile), earlier.toText());
    // One line for each word, although "abcot" was in two files. The tab after "carried" keeps out
    // kinds whose name is longer.
    EXPECT_EQ(fileBytes(childFolder() + '/' + QDir(childFolder()).entryList(QDir::Files)[0]).count("\ncarried\t"), 3);
}

TEST_F(JournalTest, TheComputersIdIsMadeOnceAndADamagedOneIsMadeAnew)
{
    const QString first = deviceId(data()).id;
    EXPECT_EQ(first.size(), 16);
    EXPECT_EQ(deviceId(data()).id, first);
    writeBytes(data() + QStringLiteral("/device-id"), "edited by hand\n");
    const QString again = deviceId(data()).id;
    EXPECT_EQ(again.size(), 16);
    EXPECT_NE(again, first);
    EXPECT_EQ(deviceId(data()).id, again);
    // A link in its place is never followed: an id for this run alone, and a word to the user.
    QFile::remove(data() + QStringLiteral("/device-id"));
    // The link points to nothing, so writing through it would create the file that the last check
    // looks for.
    QFile::link(QString::fromStdString(path("elsewhere")), data() + QStringLiteral("/device-id"));
    const DeviceId linked = deviceId(data());
    EXPECT_EQ(linked.id.size(), 16);
    EXPECT_FALSE(linked.message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("elsewhere"))));
}

// Answers held for one child (their journal could not be written) are never
// written into another child's journal when the other child plays.
TEST_F(JournalTest, AnswersHeldForOneChildStayTheirsWhenAnotherChildPlays)
{
    Random random(9);
    Quiz quiz = quizOn(1);
    const QString annsJournal = quiz.review.journalFile();
    // The journal must go first, since a folder cannot be made where a file has the same name.
    QFile::remove(annsJournal);
    QDir().mkpath(annsJournal); // a folder in its place
    play(quiz, random, false);
    ASSERT_EQ(quiz.review.unwrittenAnswers(), 1u);

    // The change of child is followed by reading the list again, and both come before the next
    // question, so that the record and the journal are the new child's.
    quiz.review.child = QStringLiteral("2");
    ASSERT_EQ(quiz.readWordList(listPath()).status, FileStatus::Ok);
    play(quiz, random, true);
    const QString bensJournal = quiz.review.journalFile();
    EXPECT_TRUE(bensJournal.startsWith(data() + QStringLiteral("/children/2/journal-")));
    EXPECT_EQ(readText(fileBytes(bensJournal)).entries.size(), 1u) << "only Ben's own answer";

    QDir(annsJournal).removeRecursively();
    quiz.review.child = QStringLiteral("1");
    ASSERT_EQ(quiz.readWordList(listPath()).status, FileStatus::Ok);
    // The held answer is in no file at this point, so the record must take in the lines held in
    // memory too.
    EXPECT_EQ(answers(quiz.review.record()), 1) << "Ann's held answer, counted";
    play(quiz, random, true);
    const JournalRead anns = readText(fileBytes(annsJournal));
    EXPECT_EQ(anns.entries.size(), 2u) << "the held one, then the new one";
    EXPECT_EQ(anns.unreadable, 0);
}
