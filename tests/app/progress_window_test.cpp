#include "app/progress_window.h"
#include "platform/services.h"
#include "quiz/progress.h"
#include "quiz/quiz.h"
#include "quiz/record_file.h"
#include "support/temp_dir.h"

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

        quiz.review.folder = QString::fromStdString(folder());
        quiz.review.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
        AnswerRecord record;
        record.listPath = listPath;
        record.listHash = listDigest("cat\ndog\nsun\n");
        record.add(QStringLiteral("sun"), AnswerKind::RightFirst, QDate(2026, 12, 10));
        record.add(QStringLiteral("sun"), AnswerKind::RightFirst, QDate(2026, 12, 14));
        record.add(QStringLiteral("cat"), AnswerKind::RightAfterHint, QDate(2026, 12, 14));
        record.add(QStringLiteral("dog"), AnswerKind::Missed, QDate(2026, 12, 13));
        record.add(QStringLiteral("dog"), AnswerKind::Missed, QDate(2026, 12, 14));
        ASSERT_TRUE(saveRecord(recordFileName(quiz.review.folder, listPath), record));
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

    dialogs.answers = {true};
    window.exportButton()->click();
    EXPECT_TRUE(bytesOf(dialogs.savePath).startsWith("word,box,"));
}

TEST_F(ProgressWindowTest, StartAgainAsksFirstThenForgetsTheListsAnswersOnDiscToo)
{
    ProgressWindow window(quiz, dialogs);
    dialogs.answers = {false};
    window.startAgainButton()->click();
    EXPECT_EQ(window.wordTable()->rowCount(), 3);

    dialogs.answers = {true};
    window.startAgainButton()->click();
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(window.wordTable()->rowCount(), 0);
    const auto onDisc = AnswerRecord::fromText(bytesOf(quiz.review.recordFile()));
    ASSERT_TRUE(onDisc);
    EXPECT_TRUE(onDisc->words.empty());
    EXPECT_TRUE(onDisc->days.empty());
}
