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
#include <QTableView>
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
        // An empty script means No, so a question the test did not expect can never lead to a file
        // being replaced.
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

// A file that cannot be opened gives the same empty result as an empty file. It is read without
// the Text flag, which would turn "\r\n" into "\n" and hide the line ends the tests compare.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Writes `record` as a record kept before the journal, for the list at
// `list`: carried into the journal when the list is read.
void keepBeforeTheJournal(const QString &folder, const QString &list, const AnswerRecord &record)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile kept(recordFileName(folder, list));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(record.toText());
}

// Writes the list and its record kept before the journal, then reads the
// list into `into`, whose journal is in a folder of its own below `root`.
void readWithItsRecord(Quiz &into, const QString &root, const QString &listPath, const QByteArray &list,
                       AnswerRecord record)
{
    QFile f(listPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(list);
    f.close();
    record.listPath = listPath;
    record.listHash = listDigest(list);
    into.review.folder = root + QStringLiteral("/records");
    keepBeforeTheJournal(into.review.folder, listPath, record);
    ASSERT_EQ(into.readWordList(listPath).status, FileStatus::Ok);
}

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

    QString text(QTableView *t, int row, int column) { return t->model()->index(row, column).data().toString(); }
    int rows(QTableView *t) { return t->model()->rowCount(); }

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
    QTableView *words = window.wordTable();
    ASSERT_EQ(rows(words), 3);
    const char *expected[3][5] = {{"dog", "1", "0", "0", "2"}, {"cat", "1", "0", "1", "0"}, {"sun", "3", "2", "0", "0"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(text(words, r, c), QLatin1String(expected[r][c])) << r << "," << c;
    }

    // Fourteen days, today first: 1 right, 1 after the hint, 1 missed today; a miss yesterday.
    QTableView *days = window.dayTable();
    ASSERT_EQ(rows(days), 14);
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
    EXPECT_EQ(rows(window.wordTable()), 3);

    dialogs.answers = {true};
    window.startAgainButton()->click();
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(rows(window.wordTable()), 0);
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
    QTableView *words = window.wordTable();
    const char *expected[3][9] = {{"dog", "1", "0", "0", "2", "", "0", "0", "1"},
                                  {"cat", "1", "0", "1", "0", "", "1", "0", "2"},
                                  {"sun", "1", "2", "0", "0", "", "0", "1", "1"}};
    ASSERT_EQ(rows(words), 3);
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
    QTableView *letters = window.letterTable();
    ASSERT_EQ(rows(letters), 5);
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

TEST_F(ProgressWindowTest, TheHardestComeFirstByMissesAndHintsForEachAnswerWhateverTheirBox)
{
    // Each word's answers in order: R right the first time, H after the
    // hint, M missed. A word missed often, then right, has moved up a box.
    const struct
    {
        const char *word;
        const char *answers;
    } words[] = {
        {"often", "MMMMMMRR"}, // 12 of 16, and up a box
        {"slip", "RRRRM"},     // 2 of 10, back in box 1
        {"hint", "HH"},        // 2 of 4
        {"never", "M"},        // 2 of 2
        {"fine", "RR"},        // none
        {"tie", "MR"},         // 2 of 4, one miss more than "hint"
    };
    AnswerRecord record;
    QByteArray list;
    for (const auto &w : words) {
        list += QByteArray(w.word) + '\n';
        // One answer a day: a box rises at most at a word's first answer of a day.
        for (const char *a = w.answers; *a; ++a)
            record.add(QString::fromLatin1(w.word),
                       *a == 'R' ? AnswerKind::RightFirst : *a == 'H' ? AnswerKind::RightAfterHint : AnswerKind::Missed,
                       QDate(2026, 12, 1).addDays(int(a - w.answers)));
    }
    // A record of its own, carried into a journal of its own.
    Quiz hard;
    hard.review.now = quiz.review.now;
    readWithItsRecord(hard, QString::fromStdString(path("hard")), QString::fromStdString(path("hard.txt")), list, record);

    ProgressWindow window(hard, dialogs);
    QStringList order;
    for (int r = 0; r < rows(window.wordTable()); ++r)
        order << text(window.wordTable(), r, 0);
    EXPECT_EQ(order, (QStringList{"never", "often", "tie", "hint", "slip", "fine"}));
    // "often" sits in a higher box than "slip" and still comes far before it.
    EXPECT_GT(text(window.wordTable(), 1, 1).toInt(), text(window.wordTable(), 4, 1).toInt());
}

TEST_F(ProgressWindowTest, TheWeekLineCountsTheDaysPlayedAndTheAnswersSinceTheWeekBegan)
{
    // Monday 14 December 2026 begins the week (in the C locale, and most of Europe).
    const struct
    {
        const char *why;
        QDate today;
        Qt::DayOfWeek firstDay;
        int daysPlayed;
        qint64 answers;
        QDate from;
    } cases[] = {
        {"Monday, the week's first day", QDate(2026, 12, 14), Qt::Monday, 1, 3, QDate(2026, 12, 14)},
        {"Wednesday after", QDate(2026, 12, 16), Qt::Monday, 1, 3, QDate(2026, 12, 14)},
        {"a week that begins on Sunday", QDate(2026, 12, 14), Qt::Sunday, 2, 4, QDate(2026, 12, 13)},
        {"the next week", QDate(2026, 12, 21), Qt::Monday, 0, 0, QDate(2026, 12, 21)},
    };
    // The fixture's record: answers on the 10th (a Thursday), 13th (a Sunday) and three on the 14th.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        const WeekTotals week = weekTotals(quiz.review.record(), c.today, c.firstDay);
        EXPECT_EQ(week.daysPlayed, c.daysPlayed);
        EXPECT_EQ(week.answers, c.answers);
        EXPECT_EQ(week.from, c.from);
    }
    ProgressWindow window(quiz, dialogs);
    EXPECT_EQ(window.weekLabel()->text(), "This week (since Monday 14 Dec): played on 1 day, 3 answers, 0 words learned.");
}

TEST_F(ProgressWindowTest, ExportSaysWhereItWrote)
{
    ProgressWindow window(quiz, dialogs);
    dialogs.savePath = QString::fromStdString(path("for the teacher"));
    window.exportButton()->click();
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("The progress was saved as \"%1.csv\".").arg(dialogs.savePath)});

    // A folder that is not there: said, and nothing claimed.
    dialogs.messages.clear();
    dialogs.savePath = QString::fromStdString(path("no such folder/progress.csv"));
    window.exportButton()->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith("The progress could not be saved as")) << dialogs.messages[0].toStdString();
}

// A list as long as a list may be, every word answered: the table shows
// each word once, hardest first, and costs no object per row or cell.
TEST_F(ProgressWindowTest, AListOf29500AnsweredWordsIsShownWithoutAnObjectPerCell)
{
    const int n = 29500;
    QByteArray list;
    AnswerRecord record;
    for (int k = 0; k < n; ++k) {
        const QString word = QStringLiteral("w%1").arg(k, 5, 10, QLatin1Char('0'));
        list += word.toLatin1() + '\n';
        // Every seventh missed once, every third right after the hint, the rest right.
        record.add(word, k % 7 == 0 ? AnswerKind::Missed : k % 3 == 0 ? AnswerKind::RightAfterHint : AnswerKind::RightFirst,
                   QDate(2026, 12, 14));
        record.add(word, AnswerKind::RightFirst, QDate(2026, 12, 14));
    }
    ProgressWindow small(quiz, dialogs); // the fixture's three words
    const qsizetype objectsForThree = small.findChildren<QObject *>().size();

    Quiz big;
    big.review.now = quiz.review.now;
    readWithItsRecord(big, QString::fromStdString(path("big")), QString::fromStdString(path("big.txt")), list, record);
    ProgressWindow window(big, dialogs);
    window.resize(800, 600);
    window.show();
    QAbstractItemModel *model = window.wordTable()->model();
    ASSERT_EQ(model->rowCount(), n);
    EXPECT_EQ(window.findChildren<QObject *>().size(), objectsForThree);

    QStringList seen;
    int missedRows = 0;
    for (int r = 0; r < n; ++r) {
        const int missed = model->index(r, 4).data().toInt();
        const int afterHint = model->index(r, 3).data().toInt();
        const int right = model->index(r, 2).data().toInt();
        ASSERT_EQ(missed + afterHint + right, 2) << r;
        // The misses first, then the hints, then the rest.
        const int rank = missed ? 0 : afterHint ? 1 : 2;
        const int before = r == 0 ? 0 : (model->index(r - 1, 4).data().toInt() ? 0 : model->index(r - 1, 3).data().toInt() ? 1 : 2);
        ASSERT_LE(before, rank) << r;
        missedRows += missed;
        seen << model->index(r, 0).data().toString();
    }
    EXPECT_EQ(missedRows, (n + 6) / 7);
    seen.sort();
    EXPECT_EQ(seen.removeDuplicates(), 0);
    EXPECT_EQ(seen.front(), "w00000");
    EXPECT_EQ(seen.back(), "w29499");
    EXPECT_EQ(model->index(0, 0).data().toString(), "w00000") << "equals in the order of their words";
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), "Missed");
    EXPECT_EQ(model->index(0, 4).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

// A capital with an umlaut at the start of a line shows whole: its dots
// reach above the font's ascent, past the top of a label drawn edge to edge.
TEST_F(ProgressWindowTest, ItsLabelsShowACapitalUmlautWhole)
{
    ProgressWindow window(quiz, dialogs);
    window.show();
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    ASSERT_FALSE(labels.isEmpty());
    for (QLabel *label : labels) {
        if (!label->isVisible())
            continue;
        label->setText(QStringLiteral("\u00dcbung"));
        label->adjustSize();
        const QImage empty = [&] {
            const QString kept = label->text();
            label->setText(QStringLiteral(" "));
            const QImage image = label->grab().toImage();
            label->setText(kept);
            return image;
        }();
        const QImage shown = label->grab().toImage();
        int top = -1;
        for (int y = 0; y < shown.height() && top < 0; ++y)
            for (int x = 0; x < std::min(shown.width(), empty.width()); ++x)
                if (y < empty.height() && shown.pixel(x, y) != empty.pixel(x, y)) {
                    top = y;
                    break;
                }
        // Every row from the dots' top to the descender's foot is drawn.
        const QFontMetrics metrics(label->font());
        EXPECT_GE(shown.height() - top, metrics.tightBoundingRect(QStringLiteral("\u00dcbung")).height() - 1)
            << label->objectName().toStdString() << " first ink on row " << top << " of " << shown.height()
            << ", margin " << label->contentsMargins().top();
    }
}
