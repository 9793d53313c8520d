#include "app/progress_window.h"
#include "platform/services.h"
#include "quiz/progress.h"
#include "quiz/quiz.h"
#include "quiz/record_file.h"
#include "platform/core/random.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <deque>
#include <gtest/gtest.h>

namespace {
// Answers Yes or No from a script and records what it was asked.
class ScriptedDialogs : public Dialogs
{
public:
    void msgBox(QWidget *, const QString &text) override { messages << text; }
    QString showOpen(QWidget *, const FileDialogRequest &) override { return QString(); }
    QString showSave(QWidget *, const FileDialogRequest &r) override
    {
        saveRequests.push_back(r);
        return savePath;
    }
    bool ask(QWidget *, const QString &text) override
    {
        questions << text;
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
    QStringList messages, questions;
    QString savePath;
    std::deque<bool> answers;
    std::vector<FileDialogRequest> saveRequests;
};

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// A list of three words whose record says: "dog" missed twice, "cat" right
// after the hint once, "sun" right the first time twice (box 3).
class ProgressWindowTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        listPath = QString::fromStdString(path("list.txt"));
        QFile list(listPath);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("cat\ndog\nsun\n");
        list.close();

        quiz.review.folder = QString::fromStdString(path("records"));
        quiz.review.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
        AnswerRecord record;
        record.listPath = listPath;
        record.listHash = listDigest("cat\ndog\nsun\n");
        record.add(QStringLiteral("sun"), AnswerKind::RightFirst, QDate(2026, 12, 10));
        record.add(QStringLiteral("sun"), AnswerKind::RightFirst, QDate(2026, 12, 14));
        record.add(QStringLiteral("cat"), AnswerKind::RightAfterHint, QDate(2026, 12, 14));
        record.add(QStringLiteral("dog"), AnswerKind::Missed, QDate(2026, 12, 13));
        record.add(QStringLiteral("dog"), AnswerKind::Missed, QDate(2026, 12, 14));
        // Kept before the journal: carried into it when the list is read.
        ASSERT_TRUE(QDir().mkpath(quiz.review.folder));
        QFile kept(recordFileName(quiz.review.folder, listPath));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(record.toText());
        kept.close();
        ASSERT_EQ(quiz.readWordList(listPath).status, FileStatus::Ok);
    }

    QString text(QTableWidget *t, int row, int column) { return t->item(row, column)->text(); }

    QString listPath;
    Quiz quiz;
    ScriptedDialogs dialogs;
};

TEST_F(ProgressWindowTest, ShowsTheRecordedCountsHardestFirstAndExportsTheSameNumbers)
{
    ProgressWindow window(quiz, dialogs);
    // Words and answers apart, so that the kinds add up to the answers.
    EXPECT_EQ(window.summaryLabel()->text(),
              "3 words, 5 answers: 2 right the first time, 1 right after the hint, 2 missed.");
    QTableWidget *words = window.wordTable();
    ASSERT_EQ(words->rowCount(), 3);
    const char *expected[3][5] = {{"dog", "1", "0", "0", "2"}, {"cat", "1", "0", "1", "0"}, {"sun", "3", "2", "0", "0"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(text(words, r, c), QLatin1String(expected[r][c])) << r << "," << c;
    }

    // Fourteen days, today first: 1 right, 1 after the hint, 1 missed today; a miss yesterday.
    QTableWidget *days = window.dayTable();
    ASSERT_EQ(days->rowCount(), 14);
    EXPECT_EQ(text(days, 0, 1), "1");
    EXPECT_EQ(text(days, 0, 2), "1");
    EXPECT_EQ(text(days, 0, 3), "1");
    EXPECT_EQ(text(days, 1, 3), "1");
    EXPECT_EQ(text(days, 13, 1), "0");

    dialogs.savePath = QString::fromStdString(path("progress"));
    window.exportButton()->click();
    const QByteArray csv = bytesOf(dialogs.savePath + QStringLiteral(".csv"));
    EXPECT_EQ(csv, "word,box,right the first time,right after the hint,missed,last asked\r\n"
                   "dog,1,0,0,2,2026-12-14\r\n"
                   "cat,1,0,1,0,2026-12-14\r\n"
                   "sun,3,2,0,0,2026-12-14\r\n"
                   "\r\n"
                   "day,right the first time,right after the hint,missed\r\n"
                   "2026-12-01,0,0,0\r\n2026-12-02,0,0,0\r\n2026-12-03,0,0,0\r\n2026-12-04,0,0,0\r\n"
                   "2026-12-05,0,0,0\r\n2026-12-06,0,0,0\r\n2026-12-07,0,0,0\r\n2026-12-08,0,0,0\r\n"
                   "2026-12-09,0,0,0\r\n2026-12-10,1,0,0\r\n2026-12-11,0,0,0\r\n2026-12-12,0,0,0\r\n"
                   "2026-12-13,0,0,1\r\n2026-12-14,1,1,1\r\n");
    EXPECT_TRUE(dialogs.questions.isEmpty()) << "asked before writing a new file";
    ASSERT_EQ(dialogs.messages.size(), 1) << "where it was written is said";
    EXPECT_TRUE(dialogs.messages[0].contains(dialogs.savePath + QStringLiteral(".csv")));
}

TEST_F(ProgressWindowTest, ExportNeverReplacesAFileWithoutAskingFirst)
{
    ProgressWindow window(quiz, dialogs);
    dialogs.savePath = QString::fromStdString(path("kept.csv"));
    QFile old(dialogs.savePath);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the teacher's notes");
    old.close();

    dialogs.answers = {false};
    window.exportButton()->click();
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(bytesOf(dialogs.savePath), "the teacher's notes");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "nothing was written, so nothing is said";

    dialogs.answers = {true};
    window.exportButton()->click();
    EXPECT_TRUE(bytesOf(dialogs.savePath).startsWith("word,box,"));
}

TEST_F(ProgressWindowTest, StartAgainAsksFirstThenForgetsTheListsAnswersInTheJournalToo)
{
    ProgressWindow window(quiz, dialogs);
    dialogs.answers = {false};
    window.startAgainButton()->click();
    EXPECT_EQ(window.wordTable()->rowCount(), 3);

    dialogs.answers = {true};
    window.startAgainButton()->click();
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(window.wordTable()->rowCount(), 0);
    EXPECT_TRUE(bytesOf(quiz.review.journalFile()).contains("\nrestart\t"));
    Quiz again;
    again.review.folder = quiz.review.folder;
    ASSERT_EQ(again.readWordList(listPath).status, FileStatus::Ok);
    EXPECT_TRUE(again.review.record().words.empty());
    EXPECT_TRUE(again.review.record().days.empty());
}

TEST_F(ProgressWindowTest, ShowsWholeWordAnswersApartAndTheLettersSpelledWrongMostOften)
{
    // Today: "cat" spelled right, "dog" spelled wrong twice ("dgo", "doog"),
    // "sun" spelled at the second try after "son"; and six more mistakes.
    quiz.review.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(11, 0)); };
    Random random(1);
    const auto spellQuestion = [&](const QString &word, const QStringList &typed) {
        for (int k = 0; k < 200 && quiz.findWholeWord(random).word != word; ++k) {
        }
        ASSERT_EQ(quiz.wholeword, word);
        for (int k = 0; k < typed.size(); ++k)
            quiz.spell(typed[k], k > 0);
    };
    spellQuestion(QStringLiteral("cat"), {QStringLiteral("Cat")});
    spellQuestion(QStringLiteral("dog"), {QStringLiteral("dgo"), QStringLiteral("doog")});
    spellQuestion(QStringLiteral("sun"), {QStringLiteral("son"), QStringLiteral("sun")});
    spellQuestion(QStringLiteral("sun"), {QStringLiteral("sn"), QStringLiteral("sin")});
    spellQuestion(QStringLiteral("cat"), {QStringLiteral("kat"), QStringLiteral("cet")});
    spellQuestion(QStringLiteral("cat"), {QStringLiteral("ca"), QStringLiteral("cap")});

    ProgressWindow window(quiz, dialogs);
    EXPECT_EQ(window.summaryLabel()->text(),
              "3 words, 11 answers. A missing letter: 2 right the first time, 1 right after the hint, 2 missed. "
              "The whole word: 1 right the first time, 1 right at the second try, 4 missed.");
    QTableWidget *words = window.wordTable();
    const char *expected[3][9] = {{"dog", "1", "0", "0", "2", "", "0", "0", "1"},
                                  {"cat", "1", "0", "1", "0", "", "1", "0", "2"},
                                  {"sun", "1", "2", "0", "0", "", "0", "1", "1"}};
    ASSERT_EQ(words->rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        for (int c : {0, 1, 2, 3, 4, 6, 7, 8})
            EXPECT_EQ(text(words, r, c), QLatin1String(expected[r][c])) << r << "," << c;
        EXPECT_FALSE(words->isColumnHidden(6));
    }
    EXPECT_EQ(text(window.dayTable(), 0, 3), "1");
    EXPECT_EQ(text(window.dayTable(), 0, 6), "4");

    // u in "son", "sn" and "sin"; t in "ca" and "cap"; then those wrong
    // once, in the order of their letters: o too many ("doog"), a ("cet"),
    // c ("kat"), but not "og" ("dgo").
    QTableWidget *letters = window.letterTable();
    ASSERT_EQ(letters->rowCount(), 5);
    const char *mostOften[5][3] = {{"u", "3", "sun"}, {"t", "2", "cat"}, {"o too many", "1", "dog"},
                                   {"a", "1", "cat"}, {"c", "1", "cat"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(text(letters, r, c), QLatin1String(mostOften[r][c])) << r << "," << c;

    dialogs.savePath = QString::fromStdString(path("progress.csv"));
    window.exportButton()->click();
    const QList<QByteArray> csv = bytesOf(dialogs.savePath).split('\n');
    EXPECT_EQ(csv.at(0), "word,box,right the first time,right after the hint,missed,last asked,whole word right the "
                         "first time,whole word right at the second try,whole word missed\r");
    EXPECT_EQ(csv.at(1), "dog,1,0,0,2,2026-12-14,0,0,1\r");
    EXPECT_EQ(csv.at(19), "2026-12-14,1,1,1,1,1,4\r");
    EXPECT_EQ(csv.at(21), "letters spelled wrong,times,words\r");
    EXPECT_EQ(csv.at(22), "u,3,sun\r");
    EXPECT_TRUE(csv.contains("'+o,1,dog\r"));
}
