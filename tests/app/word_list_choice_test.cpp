/*
 * Drives the choice of a word list from the button on the introduction screen to the quiz's words
 * in memory, the remembered setting and the messages shown. The dialogs are scripted: a test
 * queues a path or a menu pick first, then clicks, then reads back the requests and messages the
 * click left behind. A restart is played by reloading the settings and then building a new Program
 * on the same services, so only what was saved carries over. The folder rule for the file dialog
 * is also tested alone, without a program.
 */
#include "app_fixture.h"

#include "app/dialog_folder.h"
#include "app/voice_language.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>

namespace {
// "Change Word List" on the introduction screen, with lists of the test's own.
class WordListChoiceTest : public AppTest
{
protected:
    // Lives as long as the test, so a list written here is still on disk when a test builds its
    // second Program.
    QTemporaryDir dir;

    // Returns the full path of the file. WriteOnly empties an existing file, so a second write
    // under the same name replaces the content of a list already chosen. The file is closed when
    // `f` goes out of scope, before the caller can use the path.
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
        // The answer has to be queued before the click, because the dialog is answered during it.
        // No menu pick is queued here: the menu of lists then goes on to the file dialog.
        dialogs.paths.push_back(path);
        program->showIntro()->Command3->click();
    }
    QStringList wordsInMemory()
    {
        QStringList out;
        const Quiz &q = program->quiz();
        // The quiz keeps its words from index 1 to numofwords inclusive, so slot 0 is left out.
        for (int i = 1; i <= q.numofwords; ++i)
            out << QString::fromStdU32String(q.words[size_t(i)]);
        return out;
    }
    // Chooses a file of `text` as the list: it is refused with one message
    // that names it and says `why`, and the list in memory is kept.
    void expectRefused(const char *name, const QByteArray &text, const char *why)
    {
        // Messages of earlier choices would spoil the count of exactly one below.
        dialogs.messages.clear();
        const QString path = write(name, text);
        choose(path);
        // Stops here if there is no message, since the next lines read the first one. A failed
        // ASSERT leaves only this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].contains(path)) << dialogs.messages[0].toStdString();
        EXPECT_TRUE(dialogs.messages[0].contains(why)) << dialogs.messages[0].toStdString();
        // These are the words of kGoodList, so the caller must have chosen that list beforehand.
        EXPECT_EQ(wordsInMemory(), QStringList({"cat", "cap", "can", "tan"}));
    }
};

// Enough for questions, which need a letter found in three words: "a" is in all four of these and
// "c" in three, while "t" and "n" are in only two.
const QByteArray kGoodList = "cat\ncap\ncan\ntan\n";
} // namespace

TEST_F(WordListChoiceTest, AGoodListIsTakenAndTheIntroductionScreenStaysWithoutStartingTheQuiz)
{
    choose(write("good.txt", kGoodList));
    EXPECT_EQ(wordsInMemory(), QStringList({"cat", "cap", "can", "tan"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    ASSERT_TRUE(intro());
    EXPECT_TRUE(intro()->isVisible());
    // No main screen exists yet: taking a list must not start the quiz.
    EXPECT_EQ(program->existingMainScreen(), nullptr);
    EXPECT_FALSE(program->quiz().introdismissed);
    EXPECT_EQ(ender.count, 0);
}

TEST_F(WordListChoiceTest, AListThatCannotMakeQuestionsIsRefusedByNameWithTheReasonAndTheOldListStays)
{
    // Gives the refusals a list to keep that can be told from the program's own.
    choose(write("good.txt", kGoodList));
    // Three ways to fail: no bytes; three words in which no letter comes twice, let alone in three
    // words; and a file that has bytes but only spaces, commas and line ends.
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
        ASSERT_NO_FATAL_FAILURE(expectRefused(c.name, c.text, c.why));
        EXPECT_TRUE(intro()->isVisible());
        EXPECT_EQ(ender.count, 0);
    }
    // A missing file is refused the same way.
    dialogs.messages.clear();
    // Never written, so the path leads to no file.
    choose(dir.filePath("gone.txt"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains("could not be found"));
    // The quiz then starts with the list kept.
    intro()->Command1->click();
    ASSERT_TRUE(program->existingMainScreen());
    EXPECT_TRUE(program->existingMainScreen()->questionPanel().Label2()->text().contains('_'));
    EXPECT_EQ(ender.count, 0);
}

// The first bytes of files a parent might pick by mistake, each followed by
// words, so that only the file's kind can make it refused.
TEST_F(WordListChoiceTest, AFileThatIsNotTextIsRefusedWithOneMessageNamingItAndTheOldListStays)
{
    choose(write("good.txt", kGoodList));
    // The leading line end keeps "cat" on a line of its own, apart from the header bytes put
    // before it.
    const QByteArray words = "\ncat\ncap\ncan\ntan\n";
    const struct
    {
        const char *name;
        // Texts with a zero byte inside are given their length, as a plain C string would end at
        // the zero: "nul.txt" is 17 bytes long but would be cut to the 7 of "cat\ncap". "\x7F" and
        // "ELF" are separate literals because E is a hex digit and would be read as part of the
        // escape.
        QByteArray text;
    } cases[] = {
        {"program.txt", QByteArray("\x7F" "ELF\x02\x01\x01", 7) + words},
        {"archive.txt", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + words},
        {"letter.docx", QByteArray("PK\x03\x04", 4) + "[Content_Types].xml" + words},
        {"sheet.pdf", "%PDF-1.7" + words},
        {"picture.png", QByteArray("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16) + words},
        {"nul.txt", QByteArray("cat\ncap\x00\ncan\ntan\n", 17)},
        {"letter.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + words},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(expectRefused(c.name, c.text, "is not a text file"));
        // A refusal must leave the setting alone too, or the next start would try the refused
        // file.
        EXPECT_EQ(settings.wordList(), dir.filePath("good.txt"));
        EXPECT_TRUE(intro()->listLabel->text().contains("good.txt"));
    }
}

TEST_F(WordListChoiceTest, UTF8AndWindows1252ListsAreTakenAsBeforeAndTheIntroductionScreenNamesThem)
{
    const struct
    {
        const char *name;
        // The same German words in different bytes: the first has a byte order mark and two-byte
        // letters, the second has ß and ü as the single bytes DF and FC, which are not valid UTF-8
        // there. Literals are split where the next letter, such as "e" or "d", would be taken into
        // the hex escape.
        QByteArray text;
    } cases[] = {
        {"utf8.txt", "\xEF\xBB\xBFStra\xC3\x9F" "e\r\nM\xC3\xBC" "de\r\nm\xC3\xBC" "de,Kuchen\r\n"},
        {"cp1252.txt", "Stra\xDF" "e\r\nM\xFC" "de\r\nm\xFC" "de,Kuchen\r\n"},
        {"dos.txt", "Stra\xC3\x9F" "e\r\nM\xC3\xBC" "de\r\nm\xC3\xBC" "de\r\nKuchen\r\n\x1A"}, // an old DOS file's end mark
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        choose(write(c.name, c.text));
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
        const QStringList taken = wordsInMemory();
        ASSERT_GE(taken.size(), 3);
        // Only the first three words are compared, and the label's count is taken from memory, so
        // the test does not settle how "Kuchen" after a comma is counted.
        EXPECT_EQ(taken.mid(0, 3), QStringList({"Straße", "Müde", "müde"}));
        EXPECT_EQ(intro()->listLabel->text(),
                  QStringLiteral("Word list: %1, %2 words").arg(QLatin1String(c.name)).arg(taken.size()));
    }
}

TEST_F(WordListChoiceTest, ARememberedListThatIsNoLongerTextFallsBackAsAMissingOneDoes)
{
    const QString path = write("good.txt", kGoodList);
    choose(path);
    // The remembered path stays the same and the file still exists; only its content has changed
    // since it was chosen.
    write("good.txt", QByteArray("\x7F" "ELF\x02\x01\x01\x00", 8));

    reloadSettings();
    // The settings are reloaded first so that the new Program starts from what was saved.
    program = std::make_unique<Program>(services, false);
    program->showIntro()->Command1->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(path));
    EXPECT_TRUE(dialogs.messages[0].contains("is not a text file"));
    // Tells the shipped list from the four words of good.txt.
    EXPECT_GT(program->quiz().numofwords, 1000); // the shipped list
    EXPECT_TRUE(settings.wordList().isEmpty());
}

TEST_F(WordListChoiceTest, ACancelledDialogChangesNothing)
{
    // Loads the program's own list first, so that there is a word count to compare with after the
    // cancel.
    program->ensureWordList();
    const int ownWords = program->quiz().numofwords;
    choose(QString());
    EXPECT_EQ(program->quiz().numofwords, ownWords);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(intro()->isVisible());
    EXPECT_EQ(program->existingMainScreen(), nullptr);
    EXPECT_TRUE(settings.wordList().isEmpty());
}

TEST_F(WordListChoiceTest, TheChosenListIsUsedAgainAfterARestart)
{
    const QString path = write("good.txt", kGoodList);
    choose(path);
    // The path itself is remembered, not the words, so the next run reads the file again.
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
    // Reading the settings again shows that the forgetting was saved, and not just done in memory.
    reloadSettings();
    program = std::make_unique<Program>(services, false);
    program->showIntro()->Command1->click();
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(WordListChoiceTest, AChosenListHasARecordOfAnswersOfItsOwn)
{
    services.recordFolder = dir.filePath("records");
    // The fixture's Program was built before the record folder was set, so a new one is made with
    // it.
    program = std::make_unique<Program>(services, false);
    const QString path = write("good.txt", kGoodList);
    choose(path);
    EXPECT_EQ(program->quiz().review.record().listPath, path);
    // The journal is expected beside the "records" folder, under children/1, and not inside it.
    EXPECT_TRUE(program->quiz().review.journalFile().startsWith(dir.filePath("children/1/journal-")));
}

TEST_F(WordListChoiceTest, TheSchoolYearListsAreOfferedByNameBeforeAnyOtherFileAndOneIsTakenAtOnce)
{
    program->ensureWordList();
    dialogs.picks.push_back(-1); // the menu closed without a choice
    program->showIntro()->Command3->click();
    ASSERT_EQ(dialogs.choiceRequests.size(), 1u);
    // A copy, since the clicks further down add more requests to the list it comes from.
    const ChoiceRequest menu = dialogs.choiceRequests[0];
    EXPECT_EQ(menu.choices, QStringList({"Klasse 1-2", "Klasse 3-4", "Year 1-2", "Year 3-4", "Year 5-6",
                                          "Another list..."}));
    // Counted from 0, so 5 is the sixth entry, "Another list...".
    EXPECT_EQ(menu.fallback, 5) << "a host that cannot ask goes on to the file dialog, as before";
    EXPECT_EQ(menu.current, -1) << "the program's own list is none of them";
    EXPECT_TRUE(dialogs.requests.empty()) << "closing the menu opens no dialog";
    // Index 3 is "Year 3-4"; a school list is taken straight from the menu, without the file
    // dialog.
    dialogs.picks.push_back(3);
    intro()->Command3->click();
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(settings.wordList(), QStringLiteral(QUILLMERE_DATA_DIR "/lists/Year 3-4.en.txt"));
    EXPECT_EQ(wordListLanguage(program->quiz()), "en") << "the English voice, whatever the program speaks";
    const QStringList taken = wordsInMemory();
    EXPECT_TRUE(taken.contains("February") && taken.contains("knowledge"));
    EXPECT_TRUE(intro()->listLabel->text().contains("Year 3-4")) << intro()->listLabel->text().toStdString();
    EXPECT_FALSE(program->quiz().sentences.sentenceFor("knowledge").isEmpty());
    EXPECT_EQ(program->existingMainScreen(), nullptr);

    // The menu marks the list in use.
    dialogs.picks.push_back(-1);
    intro()->Command3->click();
    // Three menus so far: the one closed, the one that picked index 3, and this one.
    ASSERT_EQ(dialogs.choiceRequests.size(), 3u);
    EXPECT_EQ(dialogs.choiceRequests[2].current, 3);
}

TEST_F(WordListChoiceTest, TheFileDialogOpensInTheFolderUsedLastEvenAfterARestart)
{
    // Before any choice: not the program's own folder.
    choose(QString());
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_NE(dialogs.requests[0].initDir, QStringLiteral(QUILLMERE_DATA_DIR "/"));
    EXPECT_TRUE(dialogs.requests[0].filter.contains("*.txt"));

    choose(write("good.txt", kGoodList));
    choose(QString());
    // One request for each choose() so far, cancelled ones included; the third shows the folder
    // left by good.txt.
    ASSERT_EQ(dialogs.requests.size(), 3u);
    EXPECT_EQ(dialogs.requests[2].initDir, dir.path() + '/');

    // A refused file's folder is still the one the parent was working in.
    QTemporaryDir other;
    const QString refused = other.filePath("few.txt");
    QFile f(refused);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two words cannot share a letter three times over, so this list is refused.
    f.write("cat\ndog\n");
    f.close();
    choose(refused);
    reloadSettings();
    program = std::make_unique<Program>(services, false);
    choose(QString());
    // The folder is remembered apart from the list: the refused file changes the first but not the
    // second, and the folder outlasts the restart.
    EXPECT_EQ(dialogs.requests.back().initDir, other.path() + '/');
}

// Calls the folder rule directly: the first of the two candidates that exists and is a folder
// wins, and the home is the last resort.
TEST(DialogFolder, TheFolderUsedLastThenDocumentsThenTheHome)
{
    QTemporaryDir root;
    // Only "last" and "Dokumente" are created, so "Documents" in the cases below stands for a
    // folder that does not exist.
    const QString last = root.filePath("last"), documents = root.filePath("Dokumente"), home = root.path();
    QDir().mkpath(last);
    QDir().mkpath(documents);
    QFile file(root.filePath("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct
    {
        QString lastUsed, documents, expected;
    } cases[] = {
        {last, documents, last},
        {QString(), documents, documents},
        {root.filePath("gone"), documents, documents},   // the folder used last was removed
        {root.filePath("a file"), documents, documents}, // not a folder
        {QString(), root.filePath("Documents"), home},   // no documents folder
        {QString(), QString(), home},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.lastUsed + " | " + c.documents).toStdString());
        EXPECT_EQ(dialogFolder(c.lastUsed, c.documents, home), c.expected);
    }
}

TEST_F(WordListChoiceTest, InstalledTheSchoolYearListsComeFromTheSharedData)
{
    // A per-user program folder without lists, the shipped data apart.
    QTemporaryDir userFolder;
    // Only the default list is copied, so the school lists can be found only through the help
    // folder.
    QFile::copy(QStringLiteral(QUILLMERE_DATA_DIR "/wordlist.txt"), userFolder.filePath("wordlist.txt"));
    services.programFolder = userFolder.path();
    services.helpFolder = QStringLiteral(QUILLMERE_DATA_DIR);
    program = std::make_unique<Program>(services, false);
    // Index 4 is "Year 5-6", the fifth entry.
    dialogs.picks.push_back(4);
    program->showIntro()->Command3->click();
    ASSERT_EQ(dialogs.choiceRequests.size(), 1u);
    // The five school lists and "Another list...", the same number as when they lie in the program
    // folder.
    EXPECT_EQ(dialogs.choiceRequests[0].choices.size(), 6);
    EXPECT_EQ(settings.wordList(), QStringLiteral(QUILLMERE_DATA_DIR "/lists/Year 5-6.en.txt"));
    EXPECT_TRUE(wordsInMemory().contains("yacht"));
}

// KHangMan's and Parley's lists are chosen as any list is; one that cannot
// be read as such is refused by name.
TEST_F(WordListChoiceTest, AKvtmlListIsTakenWithItsSentencesAndAHostileOneRefusedByName)
{
    // The three words share "a" and "r", which is enough for questions. Only "bear" has a comment,
    // and that comment becomes its sentence.
    choose(write("animals.kvtml", "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><identifiers><identifier id=\"0\">"
                                  "<locale>en_GB</locale></identifier></identifiers><entries>"
                                  "<entry id=\"0\"><translation id=\"0\"><text>bear</text>"
                                  "<comment>The bear sleeps all winter.</comment></translation></entry>"
                                  "<entry id=\"1\"><translation id=\"0\"><text>hare</text></translation></entry>"
                                  "<entry id=\"2\"><translation id=\"0\"><text>boar</text></translation></entry>"
                                  "</entries></kvtml>\n"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
    EXPECT_EQ(wordsInMemory(), QStringList({"bear", "hare", "boar"}));
    EXPECT_EQ(program->quiz().sentences.sentenceFor("bear"), "The bear sleeps all winter.");
    EXPECT_TRUE(dialogs.requests.back().filter.contains("*.kvtml"));
    // The voice is the list's own language, which its words do not show.
    EXPECT_EQ(wordListLanguage(program->quiz()), "en");
    choose(write("Tiere.kvtml", "<kvtml><identifiers><identifier id=\"0\"><locale>de</locale></identifier></identifiers>"
                                "<entries><entry id=\"0\"><translation id=\"0\"><text>Hund</text></translation></entry>"
                                "<entry id=\"1\"><translation id=\"0\"><text>Hase</text></translation></entry>"
                                "<entry id=\"2\"><translation id=\"0\"><text>Huhn</text></translation></entry>"
                                "</entries></kvtml>"));
    EXPECT_EQ(wordListLanguage(program->quiz()), "de");
    choose(write("plain.txt", kGoodList));
    // Also shows that the "de" of the list before does not linger once another list is taken.
    EXPECT_EQ(wordListLanguage(program->quiz()), "") << "a plain list names no language";

    choose(write("good.txt", kGoodList));
    // The entity b stands for four times a, 16 letters in all; the file is refused with one
    // message and the words in memory stay.
    ASSERT_NO_FATAL_FAILURE(expectRefused(
        "bomb.kvtml", "<!DOCTYPE kvtml [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><kvtml><e><o>&b;</o></e></kvtml>",
        "is not a KVTML word list"));
    // Named .txt and holding the words of the good list, yet refused as KVTML: the content decides
    // here, not the file's ending.
    ASSERT_NO_FATAL_FAILURE(expectRefused("page.txt", "<?xml version=\"1.0\"?><html>cat cap can tan</html>",
                                          "is not a KVTML word list"));
}
