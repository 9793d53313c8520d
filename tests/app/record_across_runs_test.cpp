#include "app/options_window.h"
#include "app/progress_window.h"
#include "app_fixture.h"
#include "quiz/record_file.h"
#include "support/fake_speech.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <map>

namespace {
// What the progress window shows of a word: box, right the first time,
// right after the hint, missed.
using Shown = std::map<QString, std::array<int, 4>>;

// The record of a list across runs of the program, seen through the
// introduction screen, the quiz and the Options and Progress windows.
class RecordAcrossRunsTest : public AppTest
{
protected:
    QTemporaryDir dir;
    QString listPath;
    FakeSpeaker speaker;

    void SetUp() override
    {
        services.recordFolder = records();
        services.speaker = &speaker;
        listPath = dir.filePath(QStringLiteral("spelling.txt"));
        // A right answer draws a design: the mouse ends it once it may.
        eachYield = [this] {
            Form1 *f = program->existingMainScreen();
            if (f && f->designView().doingdesign() && clock.now() - f->designView().design.starttime > 2.8)
                moveMouse(f);
        };
    }

    QString records() const { return dir.filePath(QStringLiteral("records")); }

    void writeList(const QByteArray &text)
    {
        QFile f(listPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // A new run of the program that remembers the list, on the introduction screen.
    void newRun()
    {
        settings.setWordList(listPath);
        reloadSettings();
        program = std::make_unique<Program>(services, false);
        showIntroAndItsList();
    }

    // Plays `questions` questions: right the first time, then missed, in turn.
    void play(int questions)
    {
        intro()->Command1->click();
        Form1 *f = program->existingMainScreen();
        ASSERT_TRUE(f);
        for (int k = 0; k < questions; ++k) {
            const QString right = program->quiz().missingLetterText();
            if (k % 2 == 0) {
                answerWith(f, right); // a design, ended by the mouse, then the next question
            } else {
                const QString wrong = right.toLower() == "z" ? "q" : "z";
                answerWith(f, wrong);
                answerWith(f, wrong);
                f->questionPanel().Command3()->click(); // "Try another"
            }
        }
    }
    static void answerWith(Form1 *f, const QString &letter)
    {
        f->questionPanel().Text1()->setText(letter);
        f->questionPanel().Command1()->click();
    }

    // Options, then Progress..., as a parent opens them.
    ProgressWindow *openProgress()
    {
        intro()->optionsButton->click();
        program->options()->progressButton->click();
        return program->progress();
    }

    static Shown shown(ProgressWindow *p)
    {
        Shown out;
        const QAbstractItemModel *t = p->wordTable()->model();
        const auto cell = [t](int r, int c) { return t->index(r, c).data().toString(); };
        for (int r = 0; r < t->rowCount(); ++r)
            out[cell(r, 0)] = {cell(r, 1).toInt(), cell(r, 2).toInt(), cell(r, 3).toInt(), cell(r, 4).toInt()};
        return out;
    }
    static Shown fromRecord(const AnswerRecord &record)
    {
        Shown out;
        for (const auto &[word, w] : record.words)
            out[word] = {w.box, w.rightFirst, w.afterHint, w.missed};
        return out;
    }
};

const QByteArray kList = "banana\nband\ncab\nbad\nable\nbean\nbone\ncane\n";
} // namespace

TEST_F(RecordAcrossRunsTest, ProgressAndHearASampleBeforeThePlayShowTheListInUseAndItsEarlierRecord)
{
    writeList(kList);
    newRun();
    play(6);
    const Shown played = fromRecord(program->quiz().review.record());
    ASSERT_FALSE(played.empty());

    // A parent quicker than the first drawing of the screen: the list is
    // read when Progress needs it, and only then.
    reloadSettings();
    program = std::make_unique<Program>(services, false);
    program->showIntro();
    ProgressWindow *progress = openProgress();
    ASSERT_TRUE(progress);
    EXPECT_EQ(shown(progress), played);
    showIntroAndItsList();
    EXPECT_EQ(intro()->listLabel->text(), "Word list: spelling.txt, 8 words");
    EXPECT_TRUE(progress->summaryLabel()->text().contains(", 6 answers: 3 right the first time, 0 right after "
                                                          "the hint, 3 missed."))
        << progress->summaryLabel()->text().toStdString();

    program->options()->sampleButton->click();
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_EQ(speaker.spoken[0], QStringList({"banana", "band"}));
    EXPECT_EQ(program->existingMainScreen(), nullptr) << "the quiz has not started";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

TEST_F(RecordAcrossRunsTest, AListEditedBetweenRunsKeepsEachRemainingWordsAnswersAndBox)
{
    writeList(kList);
    newRun();
    play(8);
    const Shown played = fromRecord(program->quiz().review.record());
    ASSERT_GE(played.size(), 2u);
    const QString removed = played.begin()->first;

    // This week's list: one word more, one word less, the lines in another order.
    QList<QByteArray> lines = kList.trimmed().split('\n');
    lines.removeAll(removed.toUtf8());
    std::reverse(lines.begin(), lines.end());
    lines.insert(2, "parrot");
    writeList(lines.join("\r\n") + "\r\n");

    newRun();
    EXPECT_EQ(intro()->listLabel->text(), "Word list: spelling.txt, 8 words");
    ProgressWindow *progress = openProgress();
    Shown expected = played;
    expected.erase(removed);
    EXPECT_EQ(shown(progress), expected);
    EXPECT_TRUE(progress->summaryLabel()->text().contains("1 word answered before is no longer in the list"))
        << progress->summaryLabel()->text().toStdString();
    EXPECT_EQ(program->quiz().review.record().words.count(removed), 1u) << "kept in the record";

    // The word comes back the week after, with its answers.
    writeList(kList + "parrot\n");
    newRun();
    EXPECT_EQ(shown(openProgress()), played);
    EXPECT_EQ(QDir(dir.filePath("children/1")).entryList(QDir::Files).size(), 1) << "one journal for the child";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

// Records were once named after the list's path and its words, so each
// week's edit of a list began a new file; the first run of the journal
// carries them over, one record by word, and leaves the files as they were.
TEST_F(RecordAcrossRunsTest, RecordsNamedAfterTheListsWordsAreTakenOverByWordAndKept)
{
    writeList(kList);
    const auto earlierRecord = [this](const QByteArray &words, const QString &path) {
        AnswerRecord r;
        r.listPath = path;
        r.listHash = listDigest(words);
        r.session = 3;
        const QByteArray key = path.toUtf8() + '\n' + r.listHash;
        const QString name = QStringLiteral("%1/spelling-%2.txt")
                                 .arg(records(), QString::fromLatin1(QCryptographicHash::hash(
                                                     key, QCryptographicHash::Sha256).toHex().left(12)));
        return std::make_pair(r, name);
    };
    // Last week's list, without "cane": "bean" missed twice, then right.
    auto [lastWeek, lastWeekFile] = earlierRecord("banana\nband\ncab\nbad\nable\nbean\nbone\n", listPath);
    lastWeek.add("bean", AnswerKind::Missed, QDate(2026, 12, 1));
    lastWeek.add("bean", AnswerKind::Missed, QDate(2026, 12, 2));
    lastWeek.add("bean", AnswerKind::RightFirst, QDate(2026, 12, 3));
    lastWeek.add("bone", AnswerKind::RightFirst, QDate(2026, 12, 3));
    // This week's, the same words as the list on disc: "bean" right twice more.
    auto [thisWeek, thisWeekFile] = earlierRecord(kList, listPath);
    thisWeek.session = 1;
    thisWeek.add("bean", AnswerKind::RightFirst, QDate(2026, 12, 8));
    thisWeek.add("bean", AnswerKind::RightFirst, QDate(2026, 12, 9));
    thisWeek.add("cane", AnswerKind::RightAfterHint, QDate(2026, 12, 9));
    // Another family's list of the same name elsewhere is not this one.
    auto [other, otherFile] = earlierRecord(kList, dir.filePath("elsewhere/spelling.txt"));
    other.add("bean", AnswerKind::Missed, QDate(2026, 12, 9));
    QDir().mkpath(records());
    for (const auto &[r, file] : {std::pair(lastWeek, lastWeekFile), std::pair(thisWeek, thisWeekFile),
                                  std::pair(other, otherFile)}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(r.toText());
    }
    const QByteArray lastWeekBytes = lastWeek.toText(), thisWeekBytes = thisWeek.toText();

    newRun();
    const Shown expected{{"bean", {3, 3, 0, 2}}, {"bone", {2, 1, 0, 0}}, {"cane", {1, 0, 1, 0}}};
    EXPECT_EQ(shown(openProgress()), expected);
    const AnswerRecord &merged = program->quiz().review.record();
    EXPECT_EQ(merged.days.at(QDate(2026, 12, 9)).rightFirst, 1);
    EXPECT_EQ(merged.days.at(QDate(2026, 12, 9)).afterHint, 1);
    EXPECT_EQ(merged.days.count(QDate(2026, 12, 1)), 1u);

    // Carried into the child's journal at once; the earlier files untouched.
    EXPECT_TRUE(QFile(program->quiz().review.journalFile()).size() > 0);
    for (const auto &[file, bytes] : {std::pair(lastWeekFile, lastWeekBytes), std::pair(thisWeekFile, thisWeekBytes)}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(f.readAll(), bytes);
    }

    // The next run reads its own record and adds nothing twice.
    newRun();
    EXPECT_EQ(shown(openProgress()), expected);
}

TEST_F(RecordAcrossRunsTest, TheIntroductionScreenNamesTheProgramsOwnListOnceItIsUp)
{
    program = std::make_unique<Program>(services, false);
    Form2 *f = showIntroAndItsList();
    const int words = program->quiz().numofwords;
    EXPECT_GT(words, 1000);
    EXPECT_EQ(f->listLabel->text(), QStringLiteral("Word list: wordlist.txt, %1 words").arg(words));
    EXPECT_TRUE(f->listLabel->isVisible());
    // Inside the window, below the buttons.
    EXPECT_GT(f->listLabel->geometry().top(), f->Command1->geometry().bottom());
    EXPECT_LE(f->listLabel->geometry().bottom(), f->height());
}
