/*
 * Tries out the list of children, what each child keeps for themselves, and the parent's lock. The
 * first tests work on Children over a settings file alone, reading it again through a second
 * Settings as the next run would. The others go through the program: runWith stores the children,
 * reloads the settings, builds a new program and shows the introduction screen, and the test then
 * clicks its way through the windows. Answers to dialogs must be queued before the click that asks
 * for them, as the fake dialogs reply at once. Results are looked for on the screen, in the
 * program's state and in the files on disk.
 */
#include "app/children.h"
#include "app/children_window.h"
#include "app/options_window.h"
#include "app/parent_lock.h"
#include "app/progress_window.h"
#include "app_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTemporaryDir>

namespace {
// A file that is missing and one that is empty both give empty bytes, so tests that mean "gone"
// ask QFileInfo::exists instead.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folders on the way and replaces what the file held. The file is closed on return, so
// the program can read it at once. A failed ASSERT leaves this helper but not the test that called
// it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

// The list of children as the settings keep it, read again as the next run reads it.
class ChildrenListTest : public ::testing::Test
{
protected:
    // Members are made in the order they stand: the path needs the folder, and the settings need
    // the path.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("quillmere.conf"));
    Settings settings{path};
};

TEST_F(ChildrenListTest, TheFirstChildIsOneAndIdsAreNeverGivenAgain)
{
    Children children(settings);
    EXPECT_TRUE(children.all().empty());
    EXPECT_EQ(children.currentId(), QStringLiteral("1")) << "with no children the program plays as child 1";
    // There is an id but no child behind it, so whoever calls current() must be ready for null.
    EXPECT_EQ(children.current(), nullptr);

    EXPECT_EQ(children.add(QStringLiteral("Anna"), QStringLiteral("star")), QStringLiteral("1"));
    EXPECT_EQ(children.currentId(), QStringLiteral("1")) << "the first child added plays";
    EXPECT_EQ(children.add(QStringLiteral("Ben"), QStringLiteral("fish")), QStringLiteral("2"));
    EXPECT_EQ(children.add(QStringLiteral("Clara"), QStringLiteral("heart")), QStringLiteral("3"));
    // Clara had the highest id. Counting on from the children still in the list would give 3
    // again, so the 4 below shows that ids given out are remembered apart from the list.
    children.remove(QStringLiteral("3"));
    // Clara's files are set aside under her id: a new child never takes it.
    EXPECT_EQ(children.add(QStringLiteral("Dan"), QStringLiteral("sun")), QStringLiteral("4"));
    children.choose(QStringLiteral("2"));
    EXPECT_TRUE(children.rename(QStringLiteral("2"), QStringLiteral("Benjamin")));
    children.setPicture(QStringLiteral("2"), QStringLiteral("house"));

    // A second Settings on the same path stands for the next run: what follows must come from what
    // was stored, not from `children`.
    Settings again(path);
    Children next(again);
    ASSERT_EQ(next.all().size(), 3u);
    EXPECT_EQ(next.currentId(), QStringLiteral("2"));
    const Child *ben = next.find(QStringLiteral("2"));
    ASSERT_TRUE(ben);
    EXPECT_EQ(ben->name, QStringLiteral("Benjamin"));
    EXPECT_EQ(ben->picture, QStringLiteral("house"));
    // The one playing first, the others as they were added.
    std::vector<QString> order;
    for (const Child &c : next.playingOrder())
        order.push_back(c.name);
    // Benjamin (2) plays and comes first; Anna (1) and Dan (4) follow in the order they were
    // added.
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("Benjamin"), QStringLiteral("Anna"), QStringLiteral("Dan")}));

    // Removing the child who plays makes the first of the others play.
    next.remove(QStringLiteral("2"));
    // Anna is the first of those left, ahead of Dan.
    EXPECT_EQ(next.currentId(), QStringLiteral("1"));
    EXPECT_TRUE(Settings(path).value(QStringLiteral("children/2/name")).isEmpty()) << "their choices go with them";
}

TEST_F(ChildrenListTest, NamesAreCleanedAndRefusedWhenEmptyOrTakenAndTheListHasARoof)
{
    // One list serves the whole table, so the order of the cases counts: "anna" is refused because
    // the case before it added "Anna".
    Children children(settings);
    const struct
    {
        QString typed;
        QString kept; // "" when refused
    } cases[] = {
        {QStringLiteral("  Anna  "), QStringLiteral("Anna")},
        {QStringLiteral("anna"), QString()}, // taken, whatever its case
        {QStringLiteral("   "), QString()},
        {QStringLiteral("Ben\nJ\tones"), QStringLiteral("Ben J ones")},
        {QString(40, u'x'), QString(Children::kLongestName, u'x')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString id = children.add(c.typed, QStringLiteral("star"));
        // A refusal shows as an empty id. A name that is too long is not refused but cut: 40
        // letters become kLongestName of them.
        EXPECT_EQ(id.isEmpty(), c.kept.isEmpty());
        if (!id.isEmpty()) {
            EXPECT_EQ(children.find(id)->name, c.kept);
        }
    }
    // Three names were kept above, so the filling starts at "Child 3" and goes on until kMost
    // children are there. The number in the name keeps them from being refused as taken.
    for (int k = int(children.all().size()); k < Children::kMost; ++k)
        ASSERT_FALSE(children.add(QStringLiteral("Child %1").arg(k), QStringLiteral("leaf")).isEmpty());
    EXPECT_TRUE(children.add(QStringLiteral("One too many"), QStringLiteral("leaf")).isEmpty());
    EXPECT_EQ(int(children.all().size()), Children::kMost);
}

TEST_F(ChildrenListTest, AHandEditedListKeepsWhatMakesSense)
{
    // In the file the group is the section and a backslash stands for the slash of a key, so
    // `2\name` is read as children/2/name.
    writeFile(path, "[children]\n"
                    "ids=\"2, x, 2, -1, 007, 5, 3\"\n"
                    "2\\name=Ben\n2\\picture=fish\n"
                    "5\\name=\n"           // no name: passed over
                    "3\\name=Clara\n3\\picture=dragon\n" // no such picture: the first one
                    "current=9\n");         // no such child: the first
    Settings edited(path);
    Children children(edited);
    // Seven ids leave two children: 2, counted once though it is listed twice, and 3. The entries
    // x, -1 and 007 give no child, and 5 has no name.
    ASSERT_EQ(children.all().size(), 2u);
    EXPECT_EQ(children.all()[0].id, QStringLiteral("2"));
    EXPECT_EQ(children.all()[1].picture, QStringLiteral("star"));
    EXPECT_EQ(children.currentId(), QStringLiteral("2"));
}

// The introduction screen and the windows as a parent and the children use them.
class ChildrenTest : public AppTest
{
protected:
    // The old records lie in "records" in here. The children's own folders and those of removed
    // children are looked for beside it, so the whole tree goes with the test.
    QTemporaryDir data;

    // The program built with the fixture came before this folder was set. Tests therefore work
    // with one built later, mostly by runWith.
    void SetUp() override { services.recordFolder = data.filePath(QStringLiteral("records")); }

    // A new run of the program with these children (the first `playing` plays).
    void runWith(const QStringList &names, int playing = 0)
    {
        {
            // The inner block ends this list before reloadSettings() assigns over the settings it
            // works on.
            Children children(settings);
            const QStringList pictures = {QStringLiteral("star"), QStringLiteral("fish"), QStringLiteral("heart")};
            // The pictures go round: a fourth child would have the star again.
            for (int k = 0; k < names.size(); ++k)
                children.add(names[k], pictures[k % pictures.size()]);
            // `playing` counts from 0 in the order of `names`. With 0 nothing would change, as the
            // first child added plays anyway.
            if (playing < names.size() && !names.isEmpty())
                children.choose(children.all()[size_t(playing)].id);
        }
        // The new program starts from what the file holds. Children already in the file stay
        // there, so a test that runs this again for a different list must empty the settings
        // first.
        reloadSettings();
        program = std::make_unique<Program>(services, false);
        showIntroAndItsList();
    }

    // The buttons from first to last, the pressed one marked: with Ben playing, "*Ben" and then
    // "Anna".
    QStringList shownChildren()
    {
        QStringList names;
        for (QPushButton *b : intro()->childButtons)
            names << (b->isChecked() ? QStringLiteral("*") : QString()) + b->text();
        return names;
    }
};

TEST_F(ChildrenTest, WhoIsPlayingShowsTwoChildrenOrMoreTheLastChosenFirst)
{
    runWith({});
    // The size without children is the measure for the cases below: one child must leave it as it
    // is, two or more must make it higher.
    const QSize alone = intro()->size();
    const int words = program->quiz().numofwords;
    const struct
    {
        QStringList children;
        int playing;
        QStringList shown; // the buttons, "*" the pressed one
        QString listLine;
    } cases[] = {
        {{}, 0, {}, QStringLiteral("Word list: wordlist.txt, %1 words").arg(words)},
        {{QStringLiteral("Anna")}, 0, {}, QStringLiteral("Anna's word list: wordlist.txt, %1 words").arg(words)},
        {{QStringLiteral("Anna"), QStringLiteral("Ben")}, 1, {QStringLiteral("*Ben"), QStringLiteral("Anna")},
         QStringLiteral("Ben's word list: wordlist.txt, %1 words").arg(words)},
        {{QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Clara")},
         2,
         {QStringLiteral("*Clara"), QStringLiteral("Anna"), QStringLiteral("Ben")},
         QStringLiteral("Clara's word list: wordlist.txt, %1 words").arg(words)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.children.join(u',').toStdString());
        // Starts the case with no settings: the folder goes and is made again under the same path,
        // then the settings are read anew. Otherwise the children of the case before would still
        // be in the list.
        configFolder.remove();
        ASSERT_TRUE(QDir().mkpath(configFolder.path()));
        reloadSettings();
        runWith(c.children, c.playing);
        EXPECT_EQ(shownChildren(), c.shown);
        EXPECT_EQ(intro()->listLabel->text(), c.listLine);
        const bool band = c.children.size() >= 2;
        // The label may not exist at all for fewer than two children, so the pointer is tested
        // before it is asked.
        EXPECT_EQ(intro()->whoLabel && intro()->whoLabel->isVisible(), band);
        if (band) {
            EXPECT_EQ(intro()->whoLabel->text(), QStringLiteral("Who is playing?"));
            EXPECT_GT(intro()->height(), alone.height());
            // Below everything the screen has always shown.
            EXPECT_GE(intro()->whoLabel->y(), intro()->listLabel->geometry().bottom());
        } else {
            EXPECT_EQ(intro()->size(), alone) << "one child or none: the screen as it always was";
        }
    }
}

TEST_F(ChildrenTest, OneClickChangesWhoPlaysWithTheirOwnRecordFolder)
{
    runWith({QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("Clara")});
    // Anna plays as child 1, and the first child is the one whose records from before the journal
    // are read, straight from the record folder.
    EXPECT_EQ(program->quiz().review.child, QStringLiteral("1"));
    EXPECT_EQ(program->quiz().review.folder, services.recordFolder) << "the records kept before the journal";
    // Set by hand, so that the 0 further down can only come from the change of child.
    program->quiz().numcorrect = 3; // Anna's
    QLabel *instruction = program->mainScreen()->questionPanel().Label1();
    instruction->clear(); // taken away after her third right answer
    intro()->childButtons[2]->click(); // Clara
    EXPECT_EQ(program->children().currentId(), QStringLiteral("3"));
    EXPECT_EQ(shownChildren(), (QStringList{QStringLiteral("Anna"), QStringLiteral("Ben"), QStringLiteral("*Clara")}))
        << "the buttons stay where they were until the screen is shown again";
    EXPECT_EQ(program->quiz().review.child, QStringLiteral("3"));
    // Clara's journal has a folder under her id, beside the old record folder and not inside it.
    EXPECT_TRUE(program->quiz().review.journalFile().startsWith(data.filePath(QStringLiteral("children/3/journal-"))));
    EXPECT_TRUE(intro()->listLabel->text().startsWith(QStringLiteral("Clara's word list:")));
    EXPECT_EQ(program->quiz().numcorrect, 0) << "the counters are Clara's";
    EXPECT_EQ(instruction->text(), QStringLiteral("Type the missing letter.")) << "Clara has not had her three yet";
    EXPECT_EQ(program->showProgress(intro())->windowTitle(), QStringLiteral("Clara's progress"));
    EXPECT_EQ(program->showOptions(intro())->windowTitle(), QStringLiteral("Options for Clara"));
    // The next run starts with her.
    EXPECT_EQ(Settings(settings.path()).value(QStringLiteral("children/current")), QStringLiteral("3"));
}

TEST_F(ChildrenTest, TheChildrenWindowAddsRenamesChangesAPictureAndShowsThemAtOnce)
{
    runWith({});
    ChildrenWindow *w = program->showChildren(intro());
    ASSERT_TRUE(w);
    // It opens ready to add: a name typed is a new child's.
    w->nameBox->setText(QStringLiteral("Anna"));
    ASSERT_TRUE(w->addButton->isEnabled());
    w->addButton->click();
    EXPECT_TRUE(intro()->listLabel->text().startsWith(QStringLiteral("Anna's word list:")));
    // One child needs no buttons to choose from. Only her name in the line of the word list shows
    // that she was added.
    EXPECT_TRUE(intro()->childButtons.empty());

    // The row for a new child stands after the children. Choosing it makes the name box and the
    // pictures speak of a child yet to be added.
    w->list->setCurrentRow(w->list->count() - 1); // "A new child"
    w->nameBox->setText(QStringLiteral("anna"));
    // The comparison ignores case, as in the list itself, and the button is already off while the
    // name is being typed.
    EXPECT_FALSE(w->addButton->isEnabled()) << "a name taken";
    w->nameBox->setText(QStringLiteral("Ben"));
    // Clicked before Add, so the picture waits for the child who is about to exist. With a child
    // chosen, as further down, the same click changes that child at once.
    w->pictures->button(6)->click(); // the fish, for the new child
    w->addButton->click();
    ASSERT_EQ(shownChildren(), (QStringList{QStringLiteral("*Anna"), QStringLiteral("Ben")}));
    // Children are looked up again after each change and not kept, as a change to the list may
    // move them.
    const Child *ben = program->children().find(QStringLiteral("2"));
    ASSERT_TRUE(ben);
    EXPECT_EQ(ben->picture, QStringLiteral("fish"));

    // Ben is chosen after adding: a picture clicked is his at once, and a name typed renames him.
    w->pictures->button(1)->click();
    EXPECT_EQ(program->children().find(QStringLiteral("2"))->picture, QStringLiteral("heart"));
    w->nameBox->setText(QStringLiteral("Benjamin"));
    ASSERT_TRUE(w->renameButton->isEnabled());
    w->renameButton->click();
    EXPECT_EQ(shownChildren(), (QStringList{QStringLiteral("*Anna"), QStringLiteral("Benjamin")}));

    // A name typed and then a picture clicked: the picture is the chosen
    // child's, and what was typed stays to be applied with Rename.
    w->list->setCurrentRow(0); // Anna
    // "Annabel" is typed but not applied. The click on a picture must store the picture alone, and
    // must neither take the name along nor wipe it from the box.
    w->nameBox->setText(QStringLiteral("Annabel"));
    w->pictures->button(6)->click(); // the fish
    EXPECT_EQ(program->children().find(QStringLiteral("1"))->picture, QStringLiteral("fish"));
    EXPECT_EQ(program->children().find(QStringLiteral("1"))->name, QStringLiteral("Anna")) << "not renamed unasked";
    EXPECT_EQ(w->nameBox->text(), QStringLiteral("Annabel"));
    EXPECT_TRUE(w->renameButton->isEnabled());
    EXPECT_EQ(w->list->currentRow(), 0);
}

TEST_F(ChildrenTest, RemovingAChildAsksFirstAndPutsTheirAnswersAside)
{
    runWith({QStringLiteral("Anna"), QStringLiteral("Ben")}, 1);
    // Asked for while Ben is still in the list, to be compared after he is gone.
    const QString bensFolder = program->recordFolderOf(QStringLiteral("2"));
    // Any file will do: it shows whether the folder was left alone, moved or lost.
    writeFile(bensFolder + QStringLiteral("/answers.txt"), "Ben's answers\n");
    ChildrenWindow *w = program->showChildren(intro());
    // The window lists the children as they were added. Ben is in row 1 although he plays and so
    // stands first on the introduction screen.
    w->list->setCurrentRow(1);
    ASSERT_EQ(w->nameBox->text(), QStringLiteral("Ben"));

    // The one answer is used up by the click, so the next click needs one of its own.
    dialogs.yesNo = {false};
    w->removeButton->click();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].contains(QStringLiteral("Remove Ben?")));
    EXPECT_TRUE(program->children().find(QStringLiteral("2"))) << "No keeps him";
    EXPECT_EQ(bytesOf(bensFolder + QStringLiteral("/answers.txt")), "Ben's answers\n");

    dialogs.yesNo = {true};
    w->removeButton->click();
    EXPECT_FALSE(program->children().find(QStringLiteral("2")));
    // The folder is moved, not copied: nothing is left at the old place, and the file turns up
    // under the new one.
    EXPECT_FALSE(QFileInfo::exists(bensFolder));
    // The day comes from the clock the program's own records use, so that the folder's name
    // matches what the program wrote.
    const QString date = program->quiz().review.now().date().toString(Qt::ISODate);
    const QString aside = data.filePath(QStringLiteral("removed children/Ben, removed on %1").arg(date));
    EXPECT_EQ(bytesOf(aside + QStringLiteral("/answers.txt")), "Ben's answers\n");
    // Anna plays now, alone: the screen as it always was, with her name.
    EXPECT_EQ(program->children().currentId(), QStringLiteral("1"));
    EXPECT_TRUE(intro()->childButtons.empty());
    EXPECT_TRUE(intro()->listLabel->text().startsWith(QStringLiteral("Anna's word list:")));
    EXPECT_EQ(program->quiz().review.child, QStringLiteral("1"));
}

TEST_F(ChildrenTest, TheFirstChildRemovedTakesTheRecordsKeptBeforeTheJournalAlong)
{
    // Anna's records from before the journal, and her journal: both hers.
    writeFile(services.recordFolder + QStringLiteral("/list-0123.txt"), "Anna's old record\n");
    // Ben plays, so this also covers removing a child who is not the one playing.
    runWith({QStringLiteral("Anna"), QStringLiteral("Ben")}, 1);
    writeFile(program->recordFolderOf(QStringLiteral("1")) + QStringLiteral("/journal.txt"), "Anna's journal\n");
    ChildrenWindow *w = program->showChildren(intro());
    w->list->setCurrentRow(0);
    ASSERT_EQ(w->nameBox->text(), QStringLiteral("Anna"));
    dialogs.yesNo = {true};
    w->removeButton->click();

    const QString date = program->quiz().review.now().date().toString(Qt::ISODate);
    const QString aside = data.filePath(QStringLiteral("removed children/Anna, removed on %1").arg(date));
    // Two places come together in one folder: the files of her own folder at the top, the older
    // records under "records", where equal file names cannot meet.
    EXPECT_EQ(bytesOf(aside + QStringLiteral("/journal.txt")), "Anna's journal\n");
    EXPECT_EQ(bytesOf(aside + QStringLiteral("/records/list-0123.txt")), "Anna's old record\n");
    // Nothing of hers is left for the next first child to take over.
    EXPECT_FALSE(QFileInfo::exists(services.recordFolder));
    // Ben played before and goes on playing, as the child removed was not the one chosen.
    EXPECT_FALSE(QFileInfo::exists(program->recordFolderOf(QStringLiteral("1"))));
    EXPECT_EQ(program->children().currentId(), QStringLiteral("2"));
}

TEST_F(ChildrenTest, EachChildKeepsTheirOwnChoicesAndTheFirstFindsThoseMadeBeforeThereWereChildren)
{
    QTemporaryDir lists;
    // Both lists have four words, so the name of the file is what tells them apart in the line on
    // the screen.
    const QString a = lists.filePath(QStringLiteral("a.txt")), b = lists.filePath(QStringLiteral("b.txt"));
    writeFile(a, "cat\nhat\nbat\nmat\n");
    writeFile(b, "dog\nlog\nfog\nhog\n");
    // As an earlier version left them, with no children.
    settings.setReadAloud(true);
    // Stored while there is no child, so these choices stand outside any child's section until the
    // first child takes them over.
    settings.setWordList(a);
    settings.setInterfaceLanguage(QStringLiteral("en"));
    runWith({QStringLiteral("Anna"), QStringLiteral("Ben")});

    // Anna, the first child, takes those over and adds one of her own.
    intro()->optionsButton->click();
    ASSERT_TRUE(program->options()->readAloudBox->isChecked());
    program->options()->bringBackBox->click();
    // Ben starts afresh, and chooses his own list.
    intro()->childButtons[1]->click();
    EXPECT_FALSE(program->options()) << "Anna's Options closed";
    intro()->optionsButton->click();
    EXPECT_FALSE(program->options()->readAloudBox->isChecked());
    EXPECT_FALSE(program->options()->bringBackBox->isChecked());
    // A click on a button that is switched off does nothing, so it is switched on by hand here.
    // What counts is whose choice is stored, not whether it is offered.
    program->options()->wholeWordButton->setEnabled(true);
    program->options()->wholeWordButton->click();
    // The path that the file dialog behind the next click returns.
    dialogs.paths = {b};
    intro()->Command3->click();

    // There and back again: Anna, Ben, Anna. The third case shows that playing as Ben left her
    // choices alone. The button numbers hold throughout, as the buttons keep their places until
    // the screen is shown again.
    const struct
    {
        int button; // on the introduction screen, as shown when the run began
        const char *list;
        bool readAloud, bringBack, wholeWord;
    } cases[] = {
        {0, "Anna's word list: a.txt, 4 words", true, true, false},
        {1, "Ben's word list: b.txt, 4 words", false, false, true},
        {0, "Anna's word list: a.txt, 4 words", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        intro()->childButtons[size_t(c.button)]->click();
        EXPECT_EQ(intro()->listLabel->text(), QLatin1String(c.list));
        EXPECT_EQ(program->settings().readAloud(), c.readAloud);
        EXPECT_EQ(program->settings().bringBackMissed(), c.bringBack);
        // The setting must also reach the quiz under way, not just the file.
        EXPECT_EQ(program->quiz().review.enabled, c.bringBack);
        EXPECT_EQ(program->settings().wholeWord(), c.wholeWord);
        EXPECT_EQ(program->settings().interfaceLanguage(), QStringLiteral("en")) << "the computer's, whoever plays";
    }

    // In the file, under each child, as a person reads it.
    Settings file(settings.path());
    EXPECT_EQ(file.value(QStringLiteral("children/1/review/bringBackMissed")), QStringLiteral("true"));
    EXPECT_EQ(file.value(QStringLiteral("children/2/wordList")), b);
    EXPECT_EQ(file.value(QStringLiteral("children/2/quiz/question")), QStringLiteral("wholeWord"));
    // Ben left reading aloud off, and off may be stored as "false" or not at all.
    EXPECT_TRUE(file.value(QStringLiteral("children/2/speech/readAloud")).isEmpty() ||
                file.value(QStringLiteral("children/2/speech/readAloud")) == QStringLiteral("false"));
}

TEST_F(ChildrenTest, AListThatFellBackNamesWhoseItWasWhenSeveralChildrenPlay)
{
    QTemporaryDir lists;
    // A path in a real folder, but the file is not made: this is the list that cannot be found.
    const QString gone = lists.filePath(QStringLiteral("gone.txt"));
    const struct
    {
        QStringList children;
        QString message;
    } cases[] = {
        {{QStringLiteral("Ben")},
         QStringLiteral("The word list \"%1\" chosen before cannot be used now: it could not be found. "
                        "Quillmere's own list is used instead.")
             .arg(gone)},
        {{QStringLiteral("Anna"), QStringLiteral("Ben")},
         QStringLiteral("Ben's word list \"%1\" chosen before cannot be used now: it could not be found. "
                        "Quillmere's own list is used instead.")
             .arg(gone)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.children.join(u',').toStdString());
        configFolder.remove();
        ASSERT_TRUE(QDir().mkpath(configFolder.path()));
        reloadSettings();
        {
            // Done by hand and not with runWith, because the missing list has to be stored between
            // adding the children and starting the program.
            Children children(settings);
            for (const QString &name : c.children)
                children.add(name, QStringLiteral("star"));
            // The last child added is Ben in both cases, so the two messages differ only by
            // whether another child exists.
            children.choose(children.all().back().id);
            // Ben's own list, deleted since.
            settings.setValue(QStringLiteral("children/%1/wordList").arg(children.all().back().id), gone);
        }
        reloadSettings();
        dialogs.messages.clear();
        program = std::make_unique<Program>(services, false);
        showIntroAndItsList();
        // Compares the whole list, so a second message would fail as well as a wrong one.
        EXPECT_EQ(dialogs.messages, QStringList{c.message});
    }
}

// What the parent's lock guards, each opened as a parent opens it; whether it opened.
struct Guarded
{
    // Names the thing in the trace of a failure.
    const char *what;
    // Called after a new program has been built for the case, so it finds windows through the
    // fixture at that moment and holds no pointer to one.
    std::function<void()> open;
    // Looks for the effect of opening, which differs from thing to thing: a visible window, a file
    // dialog asked for, or a mode switched on.
    std::function<bool()> opened;
};

TEST_F(ChildrenTest, TheLockAsksItsNumberBeforeEachThingItGuards)
{
    runWith({QStringLiteral("Anna")});
    // The two keys belong to the main screen, so their `open` goes there first. Q is tried with
    // designs following one another, which is switched on just before. For the word list no path
    // is queued, so its dialog is cancelled once it has been counted.
    const std::vector<Guarded> guarded = {
        {"Options", [this] { intro()->optionsButton->click(); },
         [this] { return program->options() && program->options()->isVisible(); }},
        {"Change Word List", [this] { intro()->Command3->click(); }, [this] { return !dialogs.requests.empty(); }},
        {"\"*\"",
         [this] {
             intro()->Command1->click();
             typeKey(program->existingMainScreen(), Qt::Key_Asterisk, QStringLiteral("*"));
         },
         [this] { return program->existingMainScreen()->state().bypassSpelling(); }},
        {"Q while designs follow one another",
         [this] {
             intro()->Command1->click();
             program->existingMainScreen()->designView().setAutocycle(true);
             typeKey(program->existingMainScreen(), Qt::Key_Q, QStringLiteral("q"));
         },
         [this] { return program->existingMainScreen()->state().screensavermode(); }},
    };
    const struct
    {
        const char *why;
        bool lockOn;
        QString typed; // "" cancels
        bool opens;
        QString told;
    } cases[] = {
        {"off", false, QString(), true, QString()},
        {"the right number", true, QStringLiteral("2580"), true, QString()},
        {"a wrong number", true, QStringLiteral("2581"), false, QStringLiteral("That is not the parent's number.")},
        {"cancelled", true, QString(), false, QString()},
    };
    // Four things in four situations make sixteen runs, each with settings of its own, so that
    // neither a lock nor a mode reaches the next.
    for (const Guarded &g : guarded)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(g.what) + ", " + c.why);
            configFolder.remove();
            ASSERT_TRUE(QDir().mkpath(configFolder.path()));
            reloadSettings();
            // Set before runWith, which reloads the settings, so the program meets the lock as one
            // stored in an earlier run.
            if (c.lockOn)
                ParentLock(settings).set(QStringLiteral("2580"));
            runWith({QStringLiteral("Anna")});
            // What the start of the program asked or said is forgotten, so the counts are those of
            // `open` alone.
            dialogs.messages.clear();
            dialogs.requests.clear();
            dialogs.numberRequests.clear();
            // With the lock off nobody asks for the entry; the next case replaces it.
            dialogs.numbers = {c.typed};
            g.open();
            EXPECT_EQ(dialogs.numberRequests.size(), c.lockOn ? 1u : 0u);
            EXPECT_EQ(g.opened(), c.opens);
            // Only the wrong number is answered with a message. A cancel stays silent, as nothing
            // was claimed.
            EXPECT_EQ(dialogs.messages, c.told.isEmpty() ? QStringList() : QStringList{c.told});
        }
}

TEST_F(ChildrenTest, TheLockIsSetTwiceOverAndOnlyItsSaltedHashIsKept)
{
    runWith({});
    ChildrenWindow *w = program->showChildren(intro());
    EXPECT_EQ(w->lockLabel->text(), QStringLiteral("The parent's lock is off."));
    // The order counts: the first three must leave the lock off, since the same button would turn
    // it off if it were on. The last case turns it on for the checks below.
    const struct
    {
        const char *why;
        // What the number dialogs are given, one after the other. When it runs out, a further
        // dialog counts as cancelled.
        std::deque<QString> typed;
        bool on;
        QString told;
    } cases[] = {
        {"two different numbers", {QStringLiteral("1234"), QStringLiteral("1243")}, false,
         QStringLiteral("The two numbers are not the same. The lock stays off.")},
        {"three digits", {QStringLiteral("123")}, false, QStringLiteral("The number must have four digits. The lock stays off.")},
        {"cancelled", {QString()}, false, QString()},
        {"the same number twice", {QStringLiteral("0042"), QStringLiteral("0042")}, true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        dialogs.messages.clear();
        dialogs.numbers = c.typed;
        w->lockButton->click();
        EXPECT_EQ(program->parentLock().on(), c.on);
        EXPECT_EQ(dialogs.messages, c.told.isEmpty() ? QStringList() : QStringList{c.told});
    }
    // The number is looked for in the raw bytes of the file, wherever it might have been put. The
    // stored value begins with the name of the method, so a reader can tell how it was made.
    const QByteArray file = bytesOf(settings.path());
    EXPECT_FALSE(file.contains("0042"));
    EXPECT_TRUE(file.contains("parentLock=pbkdf2-sha256$"));
    EXPECT_TRUE(ParentLock(settings).opens(QStringLiteral("0042")));
    // The same digits in another order do not open it: the number is compared as the four
    // characters typed, leading zeros included.
    EXPECT_FALSE(ParentLock(settings).opens(QStringLiteral("4200")));
    // Two locks of the same number differ: each has a salt of its own.
    QTemporaryDir second;
    Settings again(second.filePath(QStringLiteral("quillmere.conf")));
    ParentLock(again).set(QStringLiteral("0042"));
    EXPECT_NE(again.value(QLatin1String(ParentLock::kKey)), settings.value(QLatin1String(ParentLock::kKey)));

    // The window says it is on, and its button turns it off.
    EXPECT_TRUE(w->lockLabel->text().startsWith(QStringLiteral("The parent's lock is on")));
    // No number is queued any more, so if one were asked for here it would count as cancelled and
    // the lock would stay on.
    w->lockButton->click();
    EXPECT_FALSE(program->parentLock().on());
    EXPECT_FALSE(Settings(settings.path()).value(QLatin1String(ParentLock::kKey)).size());
}

TEST_F(ChildrenTest, AForgottenNumberIsUndoneByDeletingTheLineTheDialogNames)
{
    ParentLock(settings).set(QStringLiteral("7777"));
    runWith({});
    // The parent cancels, having forgotten the number. The request is recorded all the same, and
    // its help text is what the test reads.
    dialogs.numbers = {QString()};
    intro()->optionsButton->click();
    ASSERT_EQ(dialogs.numberRequests.size(), 1u);
    const QString forgot = dialogs.numberRequests[0].forgotText;
    EXPECT_TRUE(forgot.contains(settings.path())) << forgot.toStdString();
    EXPECT_TRUE(forgot.contains(QStringLiteral("\"parentLock=\""))) << forgot.toStdString();

    // As the parent does it, in a text editor: the line goes, the rest stays.
    QByteArray edited;
    // Drops the one line and keeps the others in their order. Joining them again adds an empty
    // line at the end, which does not matter in a settings file.
    for (const QByteArray &line : bytesOf(settings.path()).split('\n'))
        if (!line.startsWith("parentLock="))
            edited += line + '\n';
    writeFile(settings.path(), edited);
    reloadSettings();
    program = std::make_unique<Program>(services, false);
    showIntroAndItsList();
    dialogs.numberRequests.clear();
    intro()->optionsButton->click();
    // With the line gone there is no lock: Options opens without a question.
    EXPECT_TRUE(dialogs.numberRequests.empty());
    EXPECT_TRUE(program->options() && program->options()->isVisible());
}

TEST_F(ChildrenTest, OnceTypedTheNumberIsNotAskedAgainWhileOptionsStaysOpen)
{
    ParentLock(settings).set(QStringLiteral("1357"));
    runWith({});
    // One number for two guarded steps. If the button for the children asked again it would be
    // given a cancel, and their window would stay shut.
    dialogs.numbers = {QStringLiteral("1357")};
    intro()->optionsButton->click();
    ASSERT_TRUE(program->options());
    program->options()->childrenButton->click();
    EXPECT_EQ(dialogs.numberRequests.size(), 1u);
    EXPECT_TRUE(program->childrenWindow() && program->childrenWindow()->isVisible());
    // Both windows have to go before the number is asked for again; the count of 2 at the end
    // includes the first time.
    program->childrenWindow()->close();
    program->options()->close();
    dialogs.numbers = {QString()};
    intro()->optionsButton->click();
    EXPECT_EQ(dialogs.numberRequests.size(), 2u) << "asked again once the windows are closed";
}

// Checks the derivation against known results. 64 bytes are two blocks of SHA-256's 32, so the
// numbering and joining of blocks is tried as well as the first block.
TEST(ParentLockHash, IsPbkdf2WithHmacSha256)
{
    // RFC 7914, section 11.
    EXPECT_EQ(ParentLock::pbkdf2("passwd", "salt", 1, 64).toHex(),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // The case above has a single round; 80000 rounds also try the chain in which each result
    // feeds the next and is mixed into the sum.
    EXPECT_EQ(ParentLock::pbkdf2("Password", "NaCl", 80000, 64).toHex(),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}
