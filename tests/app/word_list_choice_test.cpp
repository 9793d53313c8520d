#include "app_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// "Change Word List" on the introduction screen, with lists of the test's own.
class WordListChoiceTest : public AppTest
{
protected:
    QTemporaryDir dir;

    QString write(const char *name, const QByteArray &text)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    // Chooses `path` in the dialog ("" cancels it).
    void choose(const QString &path)
    {
        dialogs.paths.push_back(path);
        program->showIntro()->Command3->click();
    }
    QStringList wordsInMemory()
    {
        QStringList out;
        const Quiz &q = program->quiz();
        for (int i = 1; i <= q.numofwords; ++i)
            out << QString::fromStdU32String(q.words[size_t(i)]);
        return out;
    }
};

const QByteArray kGoodList = "cat\ncap\ncan\ntan\n";
} // namespace

TEST_F(WordListChoiceTest, AGoodListIsTakenAndTheIntroductionScreenStaysWithoutStartingTheQuiz)
{
    choose(write("good.txt", kGoodList));
    EXPECT_EQ(wordsInMemory(), QStringList({"cat", "cap", "can", "tan"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    ASSERT_TRUE(intro());
    EXPECT_TRUE(intro()->isVisible());
    EXPECT_EQ(program->existingMainScreen(), nullptr);
    EXPECT_FALSE(program->quiz().introdismissed);
    EXPECT_EQ(ender.count, 0);
}

TEST_F(WordListChoiceTest, AListThatCannotMakeQuestionsIsRefusedByNameWithTheReasonAndTheOldListStays)
{
    choose(write("good.txt", kGoodList));
    const struct
    {
        const char *name;
        QByteArray text;
        const char *why;
    } cases[] = {
        {"empty.txt", "", "it holds no words"},
        {"few.txt", "cat\ndog\nemu\n", "no letter occurs in three of its words"},
        {"blanks.txt", "   \n , ,\n", "cannot be used"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        const QString path = write(c.name, c.text);
        choose(path);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].contains(path)) << dialogs.messages[0].toStdString();
        EXPECT_TRUE(dialogs.messages[0].contains(c.why)) << dialogs.messages[0].toStdString();
        EXPECT_EQ(wordsInMemory(), QStringList({"cat", "cap", "can", "tan"}));
        EXPECT_TRUE(intro()->isVisible());
        EXPECT_EQ(ender.count, 0);
    }
    // A missing file is refused the same way.
    dialogs.messages.clear();
    choose(dir.filePath("gone.txt"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("could not be found"));
    // The quiz then starts with the list kept.
    intro()->Command1->click();
    ASSERT_TRUE(program->existingMainScreen());
    EXPECT_TRUE(program->existingMainScreen()->Label2->text().contains('_'));
    EXPECT_EQ(ender.count, 0);
}

TEST_F(WordListChoiceTest, ACancelledDialogChangesNothing)
{
    choose(QString());
    EXPECT_EQ(program->quiz().numofwords, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(intro()->isVisible());
    EXPECT_EQ(program->existingMainScreen(), nullptr);
    EXPECT_TRUE(settings.wordList().isEmpty());
}

TEST_F(WordListChoiceTest, TheChosenListIsUsedAgainAfterARestart)
{
    const QString path = write("good.txt", kGoodList);
    choose(path);
    EXPECT_EQ(settings.wordList(), path);

    // A new run: the main screen starts with the remembered list.
    reloadSettings();
    program = std::make_unique<Program>(services, false);
    program->showIntro()->Command1->click();
    ASSERT_TRUE(program->existingMainScreen());
    EXPECT_EQ(wordsInMemory(), QStringList({"cat", "cap", "can", "tan"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WordListChoiceTest, ARememberedListThatHasDisappearedFallsBackToTheDefaultWithOneMessage)
{
    const QString path = write("good.txt", kGoodList);
    choose(path);
    QFile::remove(path);

    reloadSettings();
    program = std::make_unique<Program>(services, false);
    program->showIntro()->Command1->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(path));
    EXPECT_GT(program->quiz().numofwords, 1000); // the shipped list
    EXPECT_TRUE(settings.wordList().isEmpty());

    // Forgotten: the next start says nothing.
    dialogs.messages.clear();
    reloadSettings();
    program = std::make_unique<Program>(services, false);
    program->showIntro()->Command1->click();
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WordListChoiceTest, AChosenListHasARecordOfAnswersOfItsOwn)
{
    services.recordFolder = dir.filePath("records");
    program = std::make_unique<Program>(services, false);
    const QString path = write("good.txt", kGoodList);
    choose(path);
    EXPECT_EQ(program->quiz().review.record().listPath, path);
    EXPECT_TRUE(program->quiz().review.recordFile().startsWith(dir.filePath("records") + "/good-"));
}
