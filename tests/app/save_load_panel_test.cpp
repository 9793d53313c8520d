/*
 * Drives the design save and load panel and the start-up speed test through the real program, with
 * keys, clicks and a clock the tests control. The panel tests start a design, break into it from
 * the yield hook, open the panel over it, and afterwards check the files on disc, the messages
 * shown and whether the same design goes on. The speed tests set how far the clock moves per
 * reading, so the number of steps in the test, and with it the computer's class, does not depend
 * on the real machine. Both groups rely on the hook running while a click is still being handled,
 * so hooks and clock settings must be in place before the click that starts the work.
 */
#include "app_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The panel over a design, with a program folder of the test's own that
// holds the shipped word list and test design.
class SaveLoadPanelTest : public AppTest
{
protected:
    // A new folder for each test, deleted with the fixture, so a name saved by one test is not
    // already taken in the next.
    QTemporaryDir dir;
    // Null until SetUp has clicked through the introduction, which is what makes the main screen.
    Form1 *f = nullptr;

    void SetUp() override
    {
        // Both files are needed before the click below: without the test design, start-up puts up
        // "That file could not be found.", and the tests that expect no messages would fail.
        for (const char *name : {"wordlist.txt", "wind mill.fgr"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLMERE_DATA_DIR "/") + name, dir.filePath(name)));
        // Has to be set before the click, because start-up already reads the test design from this
        // folder.
        services.programFolder = dir.path();
        program->showIntro()->Command1->click();
        f = program->existingMainScreen();
        ASSERT_TRUE(f);
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    // A file that cannot be opened gives "(missing)" rather than nothing, so it can't pass for an
    // empty file in a comparison, and it counts no line ends.
    QByteArray contents(const QString &name) const
    {
        QFile in(file(name));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
    }
    // Qt's key codes for letters are those of the capitals, so 's' is sent as Qt::Key_S while the
    // text of the event stays "s".
    void key(char c) { typeKey(f, Qt::Key(QChar(c).toUpper().unicode()), QString(QChar(c))); }
    // Runs `inDesign` a moment into a design of design-only mode; the design
    // ends by the mouse afterwards unless something else ended it.
    void duringADesign(std::function<void()> inDesign)
    {
        // Lives only as long as this call, and the hook refers to it, which is why the hook is
        // taken away again at the end.
        bool done = false;
        // Called at each yield of the program. For a design begun at 10.0 the callback runs once,
        // at the first yield later than 10.3; each yield after that moves the clock on 3 seconds
        // and moves the mouse, until the design has ended. A paused design is left alone, so a
        // callback must close the panel it opened, with Command9 if nothing else does.
        eachYield = [&, inDesign] {
            if (!done && f->designView().doingdesign() && clock.now() - f->designView().design.starttime > 0.3) {
                // Set before the call, so that a yield from within inDesign does not start it a
                // second time.
                done = true;
                inDesign();
            } else if (done && f->designView().doingdesign() && !f->designView().paused()) {
                clock.advance(3);
                moveMouse(f);
            }
        };
        // The whole design runs inside this click. When it returns the callback has been and gone,
        // and callers can read what it stored in their variables.
        buttonNamed(f, "Command6")->click();
        eachYield = nullptr;
    }
    void openToSave(const QString &name)
    {
        // The key opens the panel in save mode over whatever is on screen; the name is then put in
        // place of any text already in the box.
        key('s');
        f->savePanel().Text2()->setText(name);
    }
    void openToLoad(const QString &name)
    {
        key('l');
        f->savePanel().Text2()->setText(name);
    }
    // True only if the program is in its key-handling state, the name box is visible and the label
    // reads `mode`. The label tells the two modes apart: "Save as:" for saving and "Filename" for
    // loading.
    bool panelOpenIn(const char *mode) const
    {
        return f->state().processingkey() && f->savePanel().Text2()->isVisible() &&
               f->savePanel().Label5()->text() == mode;
    }
};

} // namespace

TEST_F(SaveLoadPanelTest, SavingWritesTheDesignOnScreenClosesThePanelAndATakenNameIsRefused)
{
    QByteArray saved;
    duringADesign([&] {
        openToSave("sky");
        f->savePanel().Command4()->click();
        EXPECT_FALSE(f->state().processingkey());
        EXPECT_FALSE(f->savePanel().Text2()->isVisible());
        // Read within the design, straight after the click, so the file must be complete on disc
        // by the time the button's handler returns.
        saved = contents("sky.fgr");
    });
    EXPECT_EQ(saved.count("\r\n"), 54);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // The same name again, now taken: the message, the file unchanged, the panel open.
    duringADesign([&] {
        openToSave("sky");
        f->savePanel().Command4()->click();
        // value(0) gives an empty string when there is no message, so a missing message fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(dialogs.messages.value(0), "This file name has already been used.");
        EXPECT_TRUE(panelOpenIn("Save as:"));
        EXPECT_TRUE(f->designView().paused());
        // The refusal leaves the panel open and the design paused; cancelling lets the hook end
        // the design.
        f->savePanel().Command9()->click();
    });
    EXPECT_EQ(contents("sky.fgr"), saved);
}

TEST_F(SaveLoadPanelTest, EnterInTheNameBoxSavesInSaveModeAndLoadsInLoadMode)
{
    duringADesign([&] {
        openToSave("flower");
        typeKey(f, Qt::Key_Return, "\r");
        EXPECT_FALSE(f->state().processingkey());
    });
    EXPECT_EQ(contents("flower.fgr").count("\r\n"), 54);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    bool loaded = false;
    duringADesign([&] {
        openToLoad("flower");
        typeKey(f, Qt::Key_Return, "\r");
        // The name may be held as typed or with the extension added; either one shows that this
        // file was taken.
        loaded = f->savePanel().filename == file("flower") || f->savePanel().filename == file("flower.fgr");
        EXPECT_FALSE(f->state().processingkey());
    });
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SaveLoadPanelTest, EnterInTheNameBoxSavesAndTheDesignGoesOnAsAfterTheSaveButton)
{
    // Enter is what a child presses after typing the name: the line edit
    // passes the key on to the window once the panel has closed, where it must
    // not end the design that was just saved.
    double started = 0;
    duringADesign([&] {
        // Puts the present time well past the start of the design, so a new design begun by the
        // Enter key would have a later starttime than the one kept here.
        clock.advance(1);
        started = f->designView().design.starttime;
        openToSave("kept by enter");
        typeKey(f, Qt::Key_Return, "\r");
        EXPECT_FALSE(f->state().processingkey());
        // Checked inside the callback, before the hook's mouse move ends the design in the
        // ordinary way.
        EXPECT_TRUE(f->designView().doingdesign()) << "the saved design goes on";
        EXPECT_EQ(f->designView().design.starttime, started) << "no new design began";
    });
    EXPECT_TRUE(QFile::exists(file("kept by enter.fgr")));
}

TEST_F(SaveLoadPanelTest, TheFileDialogsSayWhatTheyAreFor)
{
    duringADesign([&] {
        openToSave(QString());
        // With no path queued in dialogs.paths, the file dialog comes back as cancelled.
        f->savePanel().Command7()->click(); // cancelled: the panel stays
        f->savePanel().Command9()->click();
    });
    duringADesign([&] {
        openToLoad(QString());
        f->savePanel().Command7()->click(); // cancelled: a new design
    });
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[0].title, "Save the design");
    EXPECT_EQ(dialogs.requests[1].title, "Load a design");
}

TEST_F(SaveLoadPanelTest, AFolderWithTheFilesNameIsReportedByNameAndThePanelStaysOpen)
{
    // "sea" is saved as "sea.fgr", and a folder of that name cannot be opened for writing.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sea.fgr"));
    duringADesign([&] {
        openToSave("sea");
        f->savePanel().Command4()->click();
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].contains("sea.fgr")) << dialogs.messages[0].toStdString();
        EXPECT_TRUE(panelOpenIn("Save as:"));
        f->savePanel().Command9()->click();
    });
}

TEST_F(SaveLoadPanelTest, BrowseSavesAtOnceToANewFileRefusesATakenOneAndACancelSavesNothing)
{
    const QString chosen = file("chosen.fgr");
    duringADesign([&] {
        openToSave(QString());
        // The fake dialog answers with this path. Command4 is not clicked in this design: choosing
        // a new file is enough to save it and close the panel.
        dialogs.paths.push_back(chosen);
        f->savePanel().Command7()->click();
        EXPECT_FALSE(f->state().processingkey());
    });
    EXPECT_TRUE(QFile::exists(chosen));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].filter, "Quillmere files (*.fgr)|*.fgr");
    // The first dialog opens in the program folder, written with a slash at its end.
    EXPECT_EQ(dialogs.requests[0].initDir, dir.path() + "/");

    duringADesign([&] {
        // The same file again: taken.
        openToSave(QString());
        dialogs.paths.push_back(chosen);
        f->savePanel().Command7()->click();
        EXPECT_EQ(dialogs.messages.value(0), "This file name has already been used.");
        EXPECT_TRUE(panelOpenIn("Save as:"));
        EXPECT_EQ(dialogs.requests.back().initDir, chosen) << "the next dialog starts where the last one ended";
        // A name typed after a browse is the one saved.
        f->savePanel().Text2()->clear();
        // Real key events make the line edit report an edit by the user, which setText does not,
        // so this is the way to show that typing replaces the browsed path.
        QTest::keyClicks(f->savePanel().Text2(), "typed");
        f->savePanel().Command4()->click();
    });
    EXPECT_TRUE(QFile::exists(file("typed.fgr")));

    // Hidden files are listed too, because an empty name with the extension added would give
    // ".fgr", which is hidden on Unix.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    duringADesign([&] {
        openToSave(QString());
        f->savePanel().Command7()->click(); // the dialog is cancelled
        EXPECT_TRUE(panelOpenIn("Save as:"));
        f->savePanel().Command9()->click();
    });
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    // This path is relative, so it looks in the working directory of the test run, which the
    // listing above does not cover.
    EXPECT_FALSE(QFile::exists(".fgr"));
}

TEST_F(SaveLoadPanelTest, LoadDrawsTheFileTryingTheOtherNameOnceAndAMissingNameKeepsThePanel)
{
    // The same design under two names: "mill" is found only by adding the extension, and
    // "plain.FGR" only by dropping it, whatever its case.
    ASSERT_TRUE(QFile::copy(file("wind mill.fgr"), file("mill.fgr")));
    ASSERT_TRUE(QFile::copy(file("wind mill.fgr"), file("plain")));
    // The fourth line of the file, index 3, without its line end; a loaded design must hold the
    // same value in P[3].
    const Variant millPeriod =
        Variant::fromText(contents("mill.fgr").split('\n').value(3).trimmed().toStdString());
    // Zero is what P[3] shows below when nothing was loaded, so the file's own value has to differ
    // from it.
    ASSERT_NE(millPeriod.toDouble(), 0);

    struct Case
    {
        QString typed;
        bool found;
    } cases[] = {{"mill", true}, {"plain.FGR", true}, {"nowhere", false}};
    for (const Case &c : cases) {
        // Messages pile up from one case to the next; clearing them makes each check count its own
        // case alone.
        dialogs.messages.clear();
        Variant loadedPeriod;
        duringADesign([&] {
            openToLoad(c.typed);
            f->savePanel().Command5()->click();
            if (c.found) {
                // Copied at once, while the loaded design is the one on screen.
                loadedPeriod = f->designView().design.P[3];
                EXPECT_FALSE(f->state().processingkey()) << c.typed.toStdString();
            } else {
                EXPECT_EQ(dialogs.messages, QStringList{"That file could not be found."});
                EXPECT_TRUE(panelOpenIn("Filename"));
                EXPECT_EQ(f->savePanel().Text2()->text(), c.typed);
                // The failed load has left the design's own value alone.
                EXPECT_EQ(f->designView().design.P[3].toDouble(), 0);
                f->savePanel().Command9()->click();
            }
        });
        if (c.found) {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << c.typed.toStdString();
            EXPECT_TRUE(loadedPeriod.identical(millPeriod)) << c.typed.toStdString();
            // CurrentNumber is the index in PHistory of the latest recorded design, read here
            // after the design has ended.
            const auto slot = std::size_t(f->designView().history.CurrentNumber.toDouble());
            EXPECT_TRUE(f->designView().history.PHistory[slot][3].identical(millPeriod))
                << "the loaded design is recorded";
        }
    }
    EXPECT_TRUE(f->state().bypassSpelling());
}

TEST_F(SaveLoadPanelTest, LoadWithNoNameOrACancelledDialogStartsANewDesign)
{
    for (bool browse : {false, true}) {
        double before = 0;
        bool newDesign = false;
        duringADesign([&] {
            before = f->designView().design.starttime;
            openToLoad(QString());
            // Separates the two start times: if the first design began at 10.0, the callback runs
            // after 10.3 and a new design cannot begin before 11.3. Without it the comparison
            // below would hang on a small difference.
            clock.advance(1);
            if (browse)
                f->savePanel().Command7()->click(); // cancelled
            else
                f->savePanel().Command5()->click();
        });
        // The restarted design began after the load and was recorded.
        newDesign = f->designView().design.starttime > before;
        EXPECT_TRUE(newDesign) << "browse " << browse;
        EXPECT_FALSE(f->state().processingkey());
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
}

TEST_F(SaveLoadPanelTest, AHostileFileTypedAsANameIsRefusedWithOneMessage)
{
    QFile binary(file("noise.fgr"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given because the bytes begin with a zero, where a plain C string would end.
    // Repeated, they make a file of 400 bytes.
    binary.write(QByteArray("\x00\x01\x02\xff", 4).repeated(100));
    binary.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.fgr"));
    // Three kinds of unusable name: a file found by adding the extension but holding no design, a
    // folder, and on Unix a device that can be read without end, so a load that read to the end
    // would never return.
    for (const QString &name : {QStringLiteral("noise"), QStringLiteral("folder.fgr"), QStringLiteral("/dev/zero")}) {
        dialogs.messages.clear();
        duringADesign([&] {
            openToLoad(name);
            f->savePanel().Command5()->click();
            EXPECT_TRUE(panelOpenIn("Filename")) << name.toStdString();
            f->savePanel().Command9()->click();
        });
        ASSERT_EQ(dialogs.messages.size(), 1) << name.toStdString();
        // The part after the last slash: "zero" for "/dev/zero", and the whole name where there is
        // no slash.
        EXPECT_TRUE(dialogs.messages[0].contains(name.section('/', -1))) << dialogs.messages[0].toStdString();
    }
}

// The start-up speed test through the real start-up, its steps counted on a
// clock that moves only as the program reads it.
class SpeedTestAtStartUp : public AppTest
{
protected:
    // Yields no longer move the clock, only readings do, so the length of a step follows from
    // secondsPerRead: 0.5 / 400 allows about 400 readings in half a second. Both settings come
    // before the click, since the speed test runs inside it.
    Form1 *startWithStepsOf(double secondsPerRead)
    {
        yieldAdvance = 0;
        clock.perRead = secondsPerRead;
        program->showIntro()->Command1->click();
        return program->existingMainScreen();
    }
};

TEST_F(SpeedTestAtStartUp, ClassesTheComputerByTheStepsOfHalfASecond)
{
    Form1 *f = startWithStepsOf(0.5 / 400);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->designView().design.machinespeed.identical(Variant::integer(3)));
    // The delay grows with the steps counted: twice their number for this class, while the slow
    // computer in the next test gets none.
    EXPECT_EQ(f->designView().design.machinedelay.toDouble(), 2 * f->designView().design.IterationCounter);
    EXPECT_GT(f->designView().renderer().context().pacer.yieldSeconds(), 0);
    EXPECT_FALSE(f->designView().testingMachineSpeed());
    EXPECT_EQ(f->designView().history.CurrentNumber.toDouble(), 0) << "the test design is never recorded";
    EXPECT_TRUE(program->quiz().awaitinganswer) << "start-up goes on to the first question";
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SpeedTestAtStartUp, ASlowComputerIsClassOne)
{
    Form1 *f = startWithStepsOf(0.5 / 10);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->designView().design.machinespeed.identical(Variant::integer(1)));
    // Empty, not zero: class one sets no delay.
    EXPECT_TRUE(f->designView().design.machinedelay.isEmpty());
}

TEST_F(SpeedTestAtStartUp, DrawsTheTestDesignOnTheShownMainScreen)
{
    bool shownWhileTesting = false;
    eachYield = [&] {
        // The hook also runs before the main screen exists, hence the check for null.
        if (Form1 *f = program->existingMainScreen();
            f && f->designView().testingMachineSpeed() && f->designView().doingdesign())
            shownWhileTesting = f->isVisible();
    };
    Form1 *f = startWithStepsOf(0.001);
    EXPECT_TRUE(shownWhileTesting);
    EXPECT_GT(f->designView().design.IterationCounter, 0);
}

TEST_F(SpeedTestAtStartUp, ShowsNothingOfItsDrawingOnTheScreen)
{
    // The screen as it is painted during the test: the window's colour alone.
    int yieldsOfTest = 0, looks = 0, unevenLooks = 0, repaintsDuringTest = 0;
    eachYield = [&] {
        Form1 *f = program->existingMainScreen();
        // Waits until the test design has taken its first step, so that a look is not wasted on a
        // screen with nothing drawn yet.
        if (!f || !f->designView().testingMachineSpeed() || !f->designView().doingdesign() ||
            f->designView().design.IterationCounter < 1)
            return;
        // Taken at each yield, ahead of the thinning out below, so the last value covers the test
        // up to its final yield.
        repaintsDuringTest = f->drawingRepaints();
        // Grabbing the window is slow, so only yields 1, 201, 401 and so on are looked at.
        if (++yieldsOfTest % 200 != 1)
            return;
        ++looks;
        const QImage shown = f->grab().toImage();
        // Every fourth pixel each way is enough to find a drawing. The first pixel of another
        // colour ends the look, so each look counts once at most.
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                if (shown.pixel(x, y) != qColour(kWindowBackColour).rgb()) {
                    ++unevenLooks;
                    return;
                }
    };
    // Small steps, about 4000 readings in half a second, give the test enough yields for more than
    // one look.
    Form1 *f = startWithStepsOf(0.5 / 4000);
    ASSERT_TRUE(f);
    // Shows that the design really did flash while it was drawn; otherwise an even screen would
    // prove nothing.
    EXPECT_GT(f->designView().renderer().flashGuard().luminanceTransitions(), 0)
        << "the test design flashes when drawn flat out";
    EXPECT_GT(looks, 1);
    EXPECT_EQ(unevenLooks, 0) << "of " << looks << " looks at the screen during the test";
    EXPECT_EQ(repaintsDuringTest, 0);
    EXPECT_TRUE(program->quiz().awaitinganswer);
}

TEST_F(SpeedTestAtStartUp, AMissingTestDesignIsReportedAndLeavesNoSpeedRule)
{
    // Holds the word list but not the test design, so the quiz can still start while the speed
    // test has nothing to draw.
    QTemporaryDir empty;
    QFile::copy(QStringLiteral(QUILLMERE_DATA_DIR "/wordlist.txt"), empty.filePath("wordlist.txt"));
    services.programFolder = empty.path();
    Form1 *f = startWithStepsOf(0.001);
    EXPECT_EQ(dialogs.messages, QStringList{"That file could not be found."});
    EXPECT_TRUE(f->designView().design.machinespeed.isEmpty());
    EXPECT_TRUE(program->quiz().awaitinganswer);
}

// The test runs while the introduction screen shows, off the screen: the
// main screen is made hidden once the introduction is painted, and its first
// question comes at once when the child starts; a child quicker than the test
// waits only for the rest of it, which is never run twice.
TEST_F(SpeedTestAtStartUp, RunsWhileTheIntroductionShowsSoTheFirstQuestionComesAtOnce)
{
    struct Case
    {
        const char *what;
        int clickAtStep; // of the test; 0: once it has ended
    };
    const Case cases[] = {{"a child who reads the introduction first", 0}, {"a child quicker than the test", 50}};
    eachInAProgramOfItsOwn(cases, [&](const Case &c) {
        // Set here rather than through startWithStepsOf, which would click the button at once and
        // leave no time for the test to run behind the introduction.
        yieldAdvance = 0;
        clock.perRead = 0.5 / 400;
        int testSteps = 0, clicks = 0, testTurnsAfterClick = 0;
        bool mainShownDuringTest = false;
        eachYield = [&] {
            Form1 *f = program->existingMainScreen();
            if (!f || !f->designView().testingMachineSpeed())
                return;
            testSteps = int(f->designView().design.IterationCounter);
            mainShownDuringTest = mainShownDuringTest || f->isVisible();
            // clicks is 0 before the child starts and 1 afterwards, so this adds up only the turns
            // of the test that come after the click.
            testTurnsAfterClick += clicks;
            if (c.clickAtStep > 0 && testSteps >= c.clickAtStep && clicks == 0) {
                // Counted before the click, since yields during the click come back to this hook
                // and would otherwise click again.
                ++clicks;
                intro()->Command1->click();
            }
        };
        program->showIntro();
        // The introduction is painted; then the main screen is made and tests.
        for (int turn = 0; turn < 100 && !program->existingMainScreen(); ++turn)
            QCoreApplication::processEvents();
        Form1 *f = program->existingMainScreen();
        ASSERT_TRUE(f) << "no main screen made behind the introduction";
        // Lets the test run on. In the second case the hook clicks the button during this call, at
        // step 50 or soon after.
        runLoop();
        if (c.clickAtStep == 0) {
            EXPECT_FALSE(f->isVisible());
            EXPECT_TRUE(intro()->isVisible());
            EXPECT_FALSE(program->quiz().awaitinganswer) << "no question before the child starts";
            ASSERT_FALSE(f->designView().testingMachineSpeed()) << "the test ran to its end";
            // Raised by hand before the click, so that any turn of a test run again would be added
            // to testTurnsAfterClick, which must stay 0.
            clicks = 1;
            intro()->Command1->click();
            EXPECT_EQ(testTurnsAfterClick, 0) << "the question waits for no test";
            EXPECT_FALSE(mainShownDuringTest);
        } else {
            EXPECT_EQ(clicks, 1);
            EXPECT_TRUE(mainShownDuringTest) << "the main screen shows as soon as the child starts";
            EXPECT_GT(testTurnsAfterClick, 0) << "the test went on to its end";
        }
        EXPECT_TRUE(f->designView().design.machinespeed.identical(Variant::integer(3)));
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(intro()->isVisible());
        EXPECT_TRUE(program->quiz().awaitinganswer) << "the first question";
        EXPECT_TRUE(f->questionPanel().Text1()->isVisible());
        EXPECT_EQ(f->designView().history.CurrentNumber.toDouble(), 0) << "the test design is never recorded";
    });
}

TEST_F(SaveLoadPanelTest, CancelAndSaveGiveBackTheScreenAsItWasAndASavedDesignGoesOnWhereItWas)
{
    // Names the visible direct children of the window. They come in child order, so two lists are
    // equal only if the same controls are showing.
    const auto shownControls = [&] {
        QStringList shown;
        for (QWidget *w : f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown << w->objectName();
        return shown;
    };
    // During a design: nothing over it before the panel, nothing after; the
    // same design draws on.
    double started = 0;
    duringADesign([&] {
        started = f->designView().design.starttime;
        ASSERT_TRUE(shownControls().isEmpty());
        openToSave("kept");
        f->savePanel().Command9()->click();
        EXPECT_TRUE(shownControls().isEmpty()) << shownControls().join(' ').toStdString();
        // The same name once more: had the cancelled panel written the file, this save would be
        // refused and the panel would stay open.
        openToSave("kept");
        f->savePanel().Command4()->click();
        EXPECT_TRUE(shownControls().isEmpty()) << shownControls().join(' ').toStdString();
        EXPECT_FALSE(f->state().processingkey());
        EXPECT_FALSE(f->designView().paused());
        EXPECT_TRUE(f->designView().doingdesign()) << "the saved design goes on";
    });
    EXPECT_TRUE(QFile::exists(file("kept.fgr")));
    // Read after the hook has ended the design: the start time is still the old one, so the design
    // that ended is the one that was saved.
    EXPECT_EQ(f->designView().design.starttime, started) << "no new design began";

    // Between designs: the button, "Quit" and "Show Introduction screen"
    // again, the focus on the button.
    const QStringList between = shownControls();
    ASSERT_TRUE(between.contains("Command6"));
    // No design is running now, so the panel is opened and closed directly, without duringADesign;
    // first cancelled, then saved.
    for (bool save : {false, true}) {
        openToSave(save ? "between" : "");
        (save ? f->savePanel().Command4() : f->savePanel().Command9())->click();
        EXPECT_EQ(shownControls(), between) << "save " << save;
        EXPECT_EQ(f->focusWidget(), buttonNamed(f, "Command6")) << "save " << save;
        EXPECT_FALSE(f->state().processingkey());
    }
    EXPECT_TRUE(QFile::exists(file("between.fgr")));
}
