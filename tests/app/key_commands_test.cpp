#include "app_fixture.h"
#include "designs/pace_keys.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QAbstractButton>
#include <QApplication>
#include <cstdint>
#include <random>

namespace {

// Drives the main screen's keys and mouse while designs run. A script of
// actions runs between the drawing's yields, each once its time (seconds
// since the script started, on the test clock, 10 ms per yield) has come.
class KeyCommandsTest : public AppTest
{
protected:
    Form1 *f = nullptr;

    struct Step
    {
        // The earliest time: a step also waits for the ones queued before it and for a yield to
        // run in.
        double at;
        std::function<void()> action;
    };
    std::deque<Step> script;
    // Set by the call that starts the design, not by at(), so the times of a script count from
    // that call.
    double scriptStart = 0;

    // The program folder's files, in a folder of the test's own: the keys
    // save designs there (S, a name typed, Enter).
    QTemporaryDir programFolder;

    void SetUp() override
    {
        for (const QFileInfo &file : QDir(QStringLiteral(QUILLMERE_DATA_DIR)).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), programFolder.filePath(file.fileName()));
        services.programFolder = programFolder.path();
        program->showIntro()->Command1->click();
        f = program->existingMainScreen();
        ASSERT_TRUE(f);
        eachYield = [this] {
            // At most one step a yield: after a jump of the clock, steps that are all due still
            // run one after another, with the design free to move on between them.
            if (!script.empty() && clock.now() - scriptStart >= script.front().at) {
                // Taken off the script before it runs. An action can clear the script or bring
                // about another yield; left in place, it could be destroyed while running or be
                // started a second time.
                auto action = std::move(script.front().action);
                script.pop_front();
                action();
            }
        };
    }
    // Appends without sorting, so steps have to be given in rising order: one for 0.5 queued after
    // one for 2.0 runs no sooner than that one.
    void at(double t, std::function<void()> action) { script.push_back({t, std::move(action)}); }
    void key(char c) { typeKey(f, Qt::Key(QChar(c).toUpper().unicode()), QString(QChar(c))); }
    void space() { typeKey(f, Qt::Key_Space, " "); }
    void backspace() { typeKey(f, Qt::Key_Backspace, "\b"); }
    void mouse() { moveMouse(f); }

    // Starts a design with a right answer (question mode) and runs the script.
    void answerRight()
    {
        scriptStart = clock.now();
        f->questionPanel().Text1()->setText(program->quiz().missingLetterText());
        f->questionPanel().Command1()->click();
    }
    // Starts design-only mode and runs the script.
    void justDoTheNextDesign()
    {
        scriptStart = clock.now();
        buttonNamed(f, "Command6")->click();
    }
    // Ends the running design the way a user does, once the mouse may.
    void endByMouse()
    {
        f->designView().renderer().setPaused(false);
        clock.advance(3);
        mouse();
    }
    double designSeconds() const { return clock.now() - f->designView().design.starttime; }
    double firstCoefficient() const { return f->designView().design.P[0].toDouble(); }
};

} // namespace

TEST_F(KeyCommandsTest, EscEndsTheProgramOnAQuestionInADesignWithThePanelOpenAndBetweenDesigns)
{
    typeKey(f, Qt::Key_Escape, "\x1b");
    EXPECT_EQ(ender.count, 1);

    at(0.3, [&] { key('s'); });
    at(0.4, [&] {
        ASSERT_TRUE(f->state().processingkey());
        typeKey(f, Qt::Key_Escape, "\x1b");
        EXPECT_EQ(ender.count, 2);
        f->savePanel().Command9()->click();
    });
    at(0.5, [&] { endByMouse(); });
    justDoTheNextDesign();

    ASSERT_TRUE(buttonNamed(f, "Command6")->isVisible());
    typeKey(f, Qt::Key_Escape, "\x1b");
    EXPECT_EQ(ender.count, 3);
}

TEST_F(KeyCommandsTest, XEndsTheProgramOnlyOnTheWordListErrorScreen)
{
    key('x');
    at(0.3, [&] { key('X'); });
    at(0.4, [&] { endByMouse(); });
    answerRight();
    EXPECT_EQ(ender.count, 0);
}

TEST_F(KeyCommandsTest, PPausesTheDesignInASleepingWaitThatTheMouseCannotEndUntilPAgain)
{
    int sleepsWhilePaused = 0, yieldsWhilePaused = 0;
    at(0.5, [&] { key('p'); });
    at(3.5, [&] {
        EXPECT_TRUE(f->designView().paused());
        sleepsWhilePaused = sleeps;
        yieldsWhilePaused = yields;
        mouse();
    });
    at(6.0, [&] {
        EXPECT_TRUE(f->designView().doingdesign()) << "the mouse does nothing while paused";
        sleepsWhilePaused = sleeps - sleepsWhilePaused;
        yieldsWhilePaused = yields - yieldsWhilePaused;
        key('P');
    });
    at(6.1, [&] { mouse(); });
    answerRight();
    EXPECT_FALSE(f->designView().paused());
    EXPECT_FALSE(f->designView().doingdesign());
    EXPECT_TRUE(program->quiz().awaitinganswer);
    // Every wait of the pause slept until an event came.
    EXPECT_GT(sleepsWhilePaused, 100);
    EXPECT_EQ(sleepsWhilePaused, yieldsWhilePaused);
}

TEST_F(KeyCommandsTest, ThePausedMarkShowsWhilePausedAndIsNeverDrawnIntoTheDesign)
{
    QImage beforePause;
    int sleepsAtP = -1;
    at(0.5, [&] {
        EXPECT_FALSE(f->designView().pausedMark()->isVisible());
        key('p');
        sleepsAtP = sleeps;
    });
    // The step under way when P came may finish; once the design sleeps in
    // its pause, nothing moves.
    const auto runScript = eachYield;
    eachYield = [&, runScript] {
        runScript();
        // sleepsAtP is -1 until P is pressed, and the first sleep after that shows the last step
        // drawn. isNull() keeps this to a single picture.
        if (sleepsAtP >= 0 && sleeps > sleepsAtP && beforePause.isNull())
            beforePause = f->image().copy();
    };
    at(1.5, [&] {
        ASSERT_FALSE(beforePause.isNull()) << "the design never slept in its pause";
        EXPECT_TRUE(f->designView().pausedMark()->isVisible());
        EXPECT_EQ(f->designView().pausedMark()->text(), "Paused");
        // Nothing is drawn while paused: the backing image stays as it was.
        EXPECT_TRUE(f->image() == beforePause);
        key('p');
        EXPECT_FALSE(f->designView().pausedMark()->isVisible());
    });
    at(2.0, [&] {
        key('s'); // the panel pauses the design too
        EXPECT_TRUE(f->designView().pausedMark()->isVisible());
        f->savePanel().Command9()->click();
        EXPECT_FALSE(f->designView().pausedMark()->isVisible());
    });
    at(2.5, [&] { endByMouse(); });
    answerRight();
    EXPECT_FALSE(f->designView().pausedMark()->isVisible());
}

TEST_F(KeyCommandsTest, SpaceWhilePausedResumesAndBringsTheNextQuestion)
{
    at(1.0, [&] { key('p'); });
    at(1.5, [&] { space(); });
    answerRight();
    EXPECT_FALSE(f->designView().paused());
    EXPECT_TRUE(program->quiz().awaitinganswer);
    EXPECT_TRUE(f->questionPanel().Text1()->isVisible());
}

TEST_F(KeyCommandsTest, AutoCycleSkipsOnSpaceRunsOnAfterKAndStopsWhenTheMouseMoves)
{
    double firstStart = 0, secondStart = 0;
    at(0.5, [&] {
        key('c');
        firstStart = f->designView().design.starttime;
        space();
    });
    at(2.0, [&] {
        // The next design began once the step under way (here a tiling of
        // many centres, each a drawn pass with its yield) was done.
        secondStart = f->designView().design.starttime;
        EXPECT_TRUE(f->designView().autocycle());
        EXPECT_TRUE(f->designView().doingdesign());
        key('k');
        clock.advance(f->designView().timeperdesign() + 10);
    });
    at(2.1, [&] {
        EXPECT_EQ(f->designView().design.starttime, secondStart) << "past the time limit, yet no next design after K";
        key('c');
        clock.advance(3);
        mouse();
    });
    answerRight();
    EXPECT_GT(secondStart, firstStart);
    EXPECT_FALSE(f->designView().autocycle());
    EXPECT_TRUE(program->quiz().awaitinganswer);
}

TEST_F(KeyCommandsTest, QStartsScreenSaverModeOnlyWhileDesignsAutoCycleAndCAndQSayWhatTheyDid)
{
    at(0.3, [&] {
        key('q');
        EXPECT_FALSE(f->designView().noticeMark()->isVisible());
    });
    at(0.4, [&] {
        EXPECT_FALSE(f->state().screensavermode());
        key('c');
        EXPECT_TRUE(f->designView().noticeMark()->isVisible());
        EXPECT_EQ(f->designView().noticeMark()->text(), "Designs follow one another");
        key('q');
        EXPECT_EQ(f->designView().noticeMark()->text(), "Screen saver");
        EXPECT_TRUE(f->state().screensavermode());
        EXPECT_EQ(f->designView().timeperdesign(), 90);
        EXPECT_EQ(ender.count, 0);
        f->designView().setAutocycle(false);
        f->designView().endDesign();
    });
    justDoTheNextDesign();
}

TEST_F(KeyCommandsTest, InScreenSaverModeAKeyEndsTheProgramUnlessTheDesignIsPausedOrTheKeyOpensThePanel)
{
    struct Case
    {
        const char *what;
        std::function<void()> before;
        char key;
        bool ends;
    };
    const Case cases[] = {
        {"a letter", [] {}, 'a', true},
        {"P, whose step comes too late", [] {}, 'p', true},
        {"a letter while paused", [this] { f->designView().renderer().setPaused(true); }, 'a', false},
        {"S, which pauses first", [] {}, 's', false},
        {"L, which pauses first", [] {}, 'L', false},
    };
    bool first = true;
    for (const Case &c : cases) {
        // Screen-saver mode lasts until the program ends: each case runs a
        // program of its own.
        if (!first) {
            startProgramAgain(true); // the script runner stays
            program->showIntro()->Command1->click();
            f = program->existingMainScreen();
            ASSERT_TRUE(f);
        }
        first = false;
        int endsBefore = 0;
        script.clear();
        at(0.3, [&] {
            key('c');
            key('q');
            c.before();
            endsBefore = ender.count;
            key(c.key);
            EXPECT_EQ(ender.count > endsBefore, c.ends) << c.what;
            // A mouse move always ends it, paused or not.
            endsBefore = ender.count;
            mouse();
            EXPECT_GT(ender.count, endsBefore) << c.what;
            if (f->state().processingkey())
                f->savePanel().Command9()->click();
            f->designView().renderer().setPaused(false);
            f->designView().setAutocycle(false);
            f->designView().endDesign();
            f->designView().setTimePerDesign(180);
        });
        justDoTheNextDesign();
    }
}

TEST_F(KeyCommandsTest, RRepeatsTheDesignFromItsStartButNotOnAQuestionWithThePanelOpenOrAfterAFailedLoad)
{
    // A question waits: R does nothing.
    key('r');
    EXPECT_FALSE(f->designView().doingdesign());

    double firstStart = 0;
    Variant radiusperiod;
    at(1.0, [&] {
        radiusperiod = f->designView().design.P[3];
        firstStart = f->designView().design.starttime;
        key('s');
        key('r'); // typed into the name: the panel blocks it
        EXPECT_EQ(f->designView().design.starttime, firstStart);
        f->savePanel().Command9()->click();
        key('r');
    });
    at(1.2, [&] {
        EXPECT_GT(f->designView().design.starttime, firstStart) << "the same design began again";
        EXPECT_TRUE(f->designView().design.P[3].identical(radiusperiod));
        EXPECT_EQ(f->designView().history.CurrentNumber.toDouble(), 2) << "a repeat is recorded like a new design";
        // A load that finds no file leaves no parameters: R has nothing to repeat.
        key('l');
        f->savePanel().Text2()->setText("no such design");
        f->savePanel().Command5()->click();
        EXPECT_EQ(dialogs.messages.value(0), "That file could not be found.");
        EXPECT_EQ(f->designView().design.P[3].toDouble(), 0);
        f->savePanel().Command9()->click();
        firstStart = f->designView().design.starttime;
        key('r');
        EXPECT_EQ(f->designView().design.starttime, firstStart);
        EXPECT_EQ(f->designView().history.CurrentNumber.toDouble(), 2);
        endByMouse();
    });
    answerRight();
    EXPECT_TRUE(f->designView().history.PHistory[1][3].identical(f->designView().history.PHistory[2][3]));
}

TEST_F(KeyCommandsTest, MinusSlowsTheDesignAVisibleStepAPressPlusSpeedsItUpAndOtherKeysLeaveThePace)
{
    // Passes a second on the test clock, over three seconds from `t`.
    double from = 0, passesFrom = 0;
    std::vector<double> rates;
    // Queues two steps, one that notes the time and the pass count and one that works out the rate
    // three seconds later. from and passesFrom are shared, so the stretches must not overlap: 0.5
    // to 3.5, 4.2 to 7.2 and 7.9 to 10.9, with the keys pressed in the gaps.
    const auto measureFrom = [&](double t) {
        at(t, [&] {
            from = clock.now();
            passesFrom = f->designView().renderer().context().pacer.passesPaced();
        });
        at(t + 3, [&] {
            rates.push_back((f->designView().renderer().context().pacer.passesPaced() - passesFrom) /
                            (clock.now() - from));
        });
    };
    // Yields that take little time, so that the design's passes are short.
    yieldAdvance = 0.0002;
    at(0.2, [&] { f->designView().renderer().context().pacer.setDelaySeconds(20e-3); });
    measureFrom(0.5);
    at(3.6, [&] {
        for (int k = 0; k < 3; ++k)
            key('-');
        const double delay = f->designView().renderer().context().pacer.delaytimeadjusted().toDouble();
        for (char other : {'a', 'k', '5'})
            key(other);
        EXPECT_EQ(f->designView().renderer().context().pacer.delaytimeadjusted().toDouble(), delay)
            << "only - and + change the pace";
    });
    measureFrom(4.2);
    at(7.3, [&] { key('+'); });
    measureFrom(7.9);
    at(11, [&] { endByMouse(); });
    answerRight();
    ASSERT_EQ(rates.size(), 3u);
    // Three presses: each pass about twice as long (1.25 cubed).
    EXPECT_LT(rates[1], rates[0] * 0.6) << rates[0] << " " << rates[1];
    // 1.25 cubed is about 1.95, so the rate should fall to some 0.51 of the first; 0.3 to 0.6
    // leaves room for the drawing's own time.
    EXPECT_GT(rates[1], rates[0] * 0.3) << rates[0] << " " << rates[1];
    // One press back must be seen too, by a gain of more than a tenth.
    EXPECT_GT(rates[2], rates[1] * 1.1) << rates[1] << " " << rates[2];
}

TEST_F(KeyCommandsTest, MinusStopsAtTheSlowestPaceAndPlusAtTheBudgetAndARingDesignCountsItsDelayPerCopy)
{
    yieldAdvance = 0.0002;
    at(0.5, [&] {
        DesignState &d = f->designView().design;
        Pacer &pacer = f->designView().renderer().context().pacer;
        // Makes it a ring of six copies, whose delay is divided among them: an adjusted delay of
        // 30 is a delaytime of 5.
        d.mirror = Variant::integer(4);
        d.numofimages = Variant::dbl(6);
        pacer.setDelaySeconds(10e-3);
        key('-');
        EXPECT_NEAR(pacer.delaytime().toDouble() * 6, pacer.delaytimeadjusted().toDouble(), 1e-6);
        // Far more than enough to reach the limit: forty steps of 1.25 would multiply the delay
        // about 7,500 times.
        for (int k = 0; k < 40; ++k)
            key('-');
        // delaytimeadjusted() times yieldSeconds() gives seconds, which is what the limit is
        // stated in.
        EXPECT_NEAR(pacer.delaytimeadjusted().toDouble() * pacer.yieldSeconds(), kSlowestPassSeconds, 0.02);
        for (int k = 0; k < 40; ++k)
            key('+');
        // Exactly 0: dividing again and again would only come near it, so the pacer has to drop to
        // zero at some point.
        EXPECT_EQ(pacer.delaytimeadjusted().toDouble(), 0) << "the budget alone paces the design";
        EXPECT_EQ(pacer.delaytime().toDouble(), 0);
    });
    at(0.6, [&] { endByMouse(); });
    answerRight();
}

TEST_F(KeyCommandsTest, StarSwitchesAQuestionToDesignOnlyModeButDoesNothingDuringADesign)
{
    at(0.5, [&] { key('*'); });
    at(0.6, [&] {
        EXPECT_FALSE(f->state().bypassSpelling());
        endByMouse();
    });
    answerRight();
    ASSERT_TRUE(f->questionPanel().Text1()->isVisible());
    key('*');
    EXPECT_TRUE(f->state().bypassSpelling());
    EXPECT_FALSE(program->quiz().awaitinganswer);
    EXPECT_TRUE(buttonNamed(f, "Command6")->isVisible());
    EXPECT_TRUE(buttonNamed(f, "Command6")->hasFocus() || f->focusWidget() == buttonNamed(f, "Command6"));
    for (QWidget *w : {(QWidget *)f->questionPanel().Text1(), (QWidget *)f->questionPanel().Command1(),
                       (QWidget *)f->questionPanel().Label1(), (QWidget *)f->questionPanel().Label2(),
                       (QWidget *)f->questionPanel().Label6(), (QWidget *)f->questionPanel().Label12()})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(buttonNamed(f, "Command2")->isVisible());
    EXPECT_TRUE(buttonNamed(f, "Command8")->isVisible());
}

TEST_F(KeyCommandsTest, SAndLOpenThePanelOverThePausedDesignAndCancelGivesItBackAsItWas)
{
    yieldAdvance = 0.0005; // short passes, so that "-" has a step to make
    at(0.5, [&] {
        key('s');
        EXPECT_TRUE(f->state().processingkey());
        EXPECT_TRUE(f->designView().paused());
        EXPECT_EQ(f->savePanel().Label5()->text(), "Save as:");
        for (QWidget *w : std::initializer_list<QWidget *>{
                 f->savePanel().Label5(), f->savePanel().Text2(), f->savePanel().Command4(), f->savePanel().Command7(),
                 f->savePanel().Command9(), buttonNamed(f, "Command2"), buttonNamed(f, "Command8")})
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_FALSE(f->savePanel().Command5()->isVisible());
        EXPECT_EQ(f->focusWidget(), f->savePanel().Text2());
        EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
        // Keys typed into the name reach the key commands first: B, P, C and L are blocked...
        for (char c : {'b', 'p', 'c', 'l'})
            key(c);
        EXPECT_TRUE(f->designView().paused());
        EXPECT_FALSE(f->designView().autocycle());
        EXPECT_FALSE(f->savePanel().Command5()->isVisible());
        // ...and "-" still slows the drawing, while going into the name too.
        const double delay = f->designView().renderer().context().pacer.delaytimeadjusted().toDouble();
        key('-');
        EXPECT_GT(f->designView().renderer().context().pacer.delaytimeadjusted().toDouble(), delay);
        EXPECT_TRUE(f->savePanel().Text2()->text().endsWith('-'));
        f->savePanel().Command9()->click();
        EXPECT_FALSE(f->designView().paused());
        EXPECT_TRUE(f->designView().doingdesign());
        for (QWidget *w : f->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString() << " over the design after Cancel";
    });
    at(0.6, [&] {
        key('L');
        EXPECT_EQ(f->savePanel().Label5()->text(), "Filename");
        EXPECT_TRUE(f->savePanel().Command5()->isVisible());
        EXPECT_FALSE(f->savePanel().Command4()->isVisible());
        f->savePanel().Command9()->click();
        EXPECT_FALSE(f->state().bypassSpelling()) << "a cancelled load leaves the spelling on";
    });
    at(0.7, [&] { endByMouse(); });
    answerRight();
    EXPECT_FALSE(buttonNamed(f, "Command6")->isVisible());
    EXPECT_TRUE(f->questionPanel().Text1()->isVisible()) << "the next question, as before S and L";
    EXPECT_EQ(f->focusWidget(), f->questionPanel().Text1());
}

TEST_F(KeyCommandsTest, BackspaceInADesignStepsBackButOnAQuestionOnlyEmptiesTheAnswer)
{
    f->questionPanel().Text1()->setText("q");
    f->questionPanel().Text1()->setFocus();
    backspace();
    EXPECT_EQ(f->questionPanel().Text1()->text(), "");
    EXPECT_FALSE(f->designView().doingdesign());

    // Three designs in design-only mode, then Backspace in the third. The
    // designs change more than a second apart, and the script waits out the
    // second step back, whose clear the flash guard holds back.
    at(1.2, [&] { endByMouse(); });
    justDoTheNextDesign();
    at(1.2, [&] { endByMouse(); });
    justDoTheNextDesign();
    double recalled = 0;
    at(1.2, [&] { backspace(); });
    at(1.3, [&] {
        recalled = firstCoefficient();
        EXPECT_TRUE(f->designView().doingdesign());
        typeKey(f, Qt::Key_Left); // the Left arrow steps back too
    });
    at(2.5, [&] {
        EXPECT_EQ(firstCoefficient(), f->designView().history.PHistory[1][0].toDouble());
        endByMouse();
    });
    justDoTheNextDesign();
    EXPECT_EQ(recalled, f->designView().history.PHistory[2][0].toDouble());
    EXPECT_EQ(f->designView().history.CurrentNumber.toDouble(), 3) << "recalled designs are not recorded again";
    EXPECT_EQ(f->designView().history.designNumber.toDouble(), 1);
}

TEST_F(KeyCommandsTest, SteppingBackWithOnlyOneRecordEndsTheDesignAndShowsTheNextQuestion)
{
    at(0.5, [&] { key('b'); });
    answerRight();
    EXPECT_FALSE(f->designView().doingdesign());
    EXPECT_TRUE(program->quiz().awaitinganswer);
    EXPECT_TRUE(f->questionPanel().Text1()->isVisible());
    EXPECT_EQ(f->designView().history.designNumber.toDouble(), 1);
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(KeyCommandsTest, WhileTheNextDesignButtonShowsAStepBackNeverRecallsADesign)
{
    at(0.5, [&] { endByMouse(); });
    justDoTheNextDesign();
    at(0.5, [&] { endByMouse(); });
    justDoTheNextDesign();
    ASSERT_TRUE(buttonNamed(f, "Command6")->isVisible());
    const int entries = yields;
    key('B');
    EXPECT_FALSE(f->designView().doingdesign());
    EXPECT_EQ(yields, entries) << "no design was drawn";
    EXPECT_EQ(f->designView().history.designNumber.toDouble(), 2);
    EXPECT_TRUE(buttonNamed(f, "Command6")->isVisible());
}

TEST_F(KeyCommandsTest, LeftAndSpaceInDesignOnlyModeNeverLeaveTheMainScreen)
{
    at(0.5, [&] { endByMouse(); });
    justDoTheNextDesign();
    ASSERT_TRUE(buttonNamed(f, "Command6")->isVisible());
    ASSERT_EQ(f->focusWidget(), buttonNamed(f, "Command6"));
    for (int round = 0; round < 4; ++round) {
        // Left: back a design (or, with none to recall, the button again)...
        typeKey(f, Qt::Key_Left);
        EXPECT_EQ(f->focusWidget(), buttonNamed(f, "Command6")) << "round " << round;
        // ...then Space: the next design, which Space ends again.
        script.clear();
        scriptStart = clock.now();
        // Queued before the Space below, which starts the design; the queued one then ends it
        // after 0.7 s, inside the outer call.
        at(0.7, [&] { space(); });
        space();
        EXPECT_EQ(f->focusWidget(), buttonNamed(f, "Command6")) << "round " << round;
        // Qt moves the focus between neighbouring buttons on the arrow keys, which here would let
        // Space press the one that leaves the screen.
        for (Qt::Key arrow : {Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
            typeKey(f, arrow);
        EXPECT_EQ(f->focusWidget(), buttonNamed(f, "Command6")) << "round " << round;
    }
    EXPECT_GE(f->designView().history.designNumber.toDouble(), 4) << "each Space drew a design";
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(intro()->isVisible());
}

// Space and Enter during a design are the design's: they end it (or, in
// auto-cycle, skip to the next) and never press a button, neither one that
// holds the focus during the design nor the one the design's end brings back
// with the focus. Each key goes, as a display delivers it, to what has the
// focus at that moment: the press, then the release.
TEST_F(KeyCommandsTest, SpaceAndEnterDuringADesignNeverPressAButton)
{
    enum class Start { Answer, DesignOnly };
    enum class Focus { Window, Quit, DesignButton };
    const struct
    {
        const char *what;
        Start start;
        Focus focus; // what holds the focus when the key comes
        Qt::Key key;
        const char *text;
    } cases[] = {
        {"Space in a reward's design", Start::Answer, Focus::Window, Qt::Key_Space, " "},
        {"Enter in a reward's design", Start::Answer, Focus::Window, Qt::Key_Return, "\r"},
        {"Space with Quit focused", Start::Answer, Focus::Quit, Qt::Key_Space, " "},
        // Design-only mode lasts: these come last.
        {"Space in design-only mode", Start::DesignOnly, Focus::Window, Qt::Key_Space, " "},
        {"Enter in design-only mode", Start::DesignOnly, Focus::Window, Qt::Key_Return, "\r"},
        {"Enter with Quit focused", Start::DesignOnly, Focus::Quit, Qt::Key_Return, "\r"},
        {"Space with the design button focused", Start::DesignOnly, Focus::DesignButton, Qt::Key_Space, " "},
    };
    const auto deliver = [](QEvent::Type type, Qt::Key key, const QString &text) {
        QWidget *to = QApplication::focusWidget();
        ASSERT_TRUE(to);
        QKeyEvent event(type, key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &event);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        std::vector<QAbstractButton *> buttons;
        for (QAbstractButton *b : f->findChildren<QAbstractButton *>()) {
            buttons.push_back(b);
            clicks.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::pressed));
        }
        QSignalSpy designs(&f->designView(), &DesignView::designEntered);
        script.clear();
        at(0.7, [&] {
            ASSERT_TRUE(f->designView().doingdesign());
            f->activateWindow();
            if (c.focus != Focus::Window) {
                QPushButton *b = buttonNamed(f, c.focus == Focus::Quit ? "Command2" : "Command6");
                b->show();
                b->setFocus();
            }
            for (auto &spy : clicks)
                spy->clear();
            deliver(QEvent::KeyPress, c.key, c.text);
            deliver(QEvent::KeyRelease, c.key, c.text);
        });
        if (c.start == Start::Answer)
            answerRight();
        else
            justDoTheNextDesign();
        for (std::size_t k = 0; k < buttons.size(); ++k)
            EXPECT_EQ(clicks[k]->count(), 0) << buttons[k]->objectName().toStdString() << " was pressed";
        EXPECT_FALSE(ender.ended());
        EXPECT_FALSE(f->designView().doingdesign()) << "the key ended the design";
        EXPECT_EQ(designs.count(), 1) << "one design, no other";
        if (c.start == Start::Answer) {
            EXPECT_TRUE(program->quiz().awaitinganswer) << "the next question";
            EXPECT_EQ(f->focusWidget(), f->questionPanel().Text1());
        } else {
            EXPECT_EQ(f->focusWidget(), buttonNamed(f, "Command6")) << "the button back, with the focus";
            EXPECT_FALSE(buttonNamed(f, "Command6")->isDown());
        }
    }
}

// Keys and mouse moves at random while designs run: whatever a child mashes,
// the handlers never nest deeper and deeper, and the program still answers.
TEST_F(KeyCommandsTest, ThousandsOfRandomKeysAndMouseMovesNeverDeepenTheStack)
{
    std::mt19937 rng(11);
    const std::vector<std::function<void()>> actions = {
        [&] { key('b'); },   [&] { key('B'); },  [&] { backspace(); },
        [&] { typeKey(f, Qt::Key_Left); },      [&] { key('r'); },  [&] { key('R'); },
        [&] { space(); },    [&] { typeKey(f, Qt::Key_Return, "\r"); },
        [&] { key('p'); },   [&] { key('c'); },  [&] { key('k'); },
        [&] { key('-'); },   [&] { key('+'); },  [&] { key('*'); },
        [&] { key('s'); },   [&] { key('l'); },  [&] { mouse(); },
        [&] { clock.advance(3); mouse(); },      [&] { clock.advance(200); },
        [&] { if (f->savePanel().Command9()->isVisible()) f->savePanel().Command9()->click(); },
        [&] { if (buttonNamed(f, "Command6")->isVisible()) buttonNamed(f, "Command6")->click(); },
        [&] {
            f->questionPanel().Text1()->setText(program->quiz().missingLetterText());
            if (f->questionPanel().Command1()->isVisible())
                f->questionPanel().Command1()->click();
        },
    };
    char topMarker;
    const auto top = reinterpret_cast<std::uintptr_t>(&topMarker);
    std::uintptr_t deepest = 0;
    int done = 0;
    bool storm = true;
    eachYield = [&] {
        char marker;
        const auto here = reinterpret_cast<std::uintptr_t>(&marker);
        deepest = std::max(deepest, top > here ? top - here : 0);
        if (!storm)
            return;
        if (++done >= 6000) {
            // Calm down: close the panel, resume, stop cycling and end the design.
            storm = false;
            if (f->state().processingkey())
                f->savePanel().Command9()->click();
            f->designView().renderer().setPaused(false);
            key('k');
            endByMouse();
            return;
        }
        actions[rng() % actions.size()]();
    };
    // Whenever the storm leaves the screen resting, start the next design.
    for (int rounds = 0; storm && rounds < 10000; ++rounds) {
        if (f->questionPanel().Text1()->isVisible() && f->questionPanel().Text1()->isEnabled()) {
            f->questionPanel().Text1()->setText(program->quiz().missingLetterText());
            f->questionPanel().Command1()->click();
        } else {
            buttonNamed(f, "Command6")->click();
        }
    }
    EXPECT_FALSE(storm);
    EXPECT_EQ(ender.count, 0);
    EXPECT_LT(yields, 200000);
    // A bounded stack: a handful of nested handlers, not one per key.
    EXPECT_LT(deepest, 256u * 1024) << "stack grew by " << deepest << " bytes";
    // Still answering: the next design starts and ends as usual.
    script.clear();
    eachYield = nullptr;
    duringYield.push_back([&] { endByMouse(); });
    buttonNamed(f, "Command6")->click();
    EXPECT_FALSE(f->designView().doingdesign());
    EXPECT_TRUE(buttonNamed(f, "Command6")->isVisible());
}
