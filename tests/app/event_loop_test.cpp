/*
 * Checks how drawing, input and timers share one event loop. The fixture's tests start a design on
 * the main screen, act from the eachYield hook while it draws, and then look at the drawing loop,
 * the wake-ups and the count of finished drawings. The last two tests do without the main screen:
 * one leaves a real Qt event loop through EventLoopEnder, the other runs a DrawingLoop by hand
 * with wake-ups that ignore time.
 */
#include "app_fixture.h"
#include "designs/design_rig.h"
#include "platform/core/fiber.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// The main screen drawn from the one event loop: what runs where and when.
class EventLoopTest : public AppTest
{
protected:
    Form1 *f = nullptr;
    // Counts the finished signals of the drawing loop. A drawing that is dropped or stopped adds
    // nothing, which is how the tests tell the two endings apart.
    int finished = 0; // drawings run to their end

    void SetUp() override
    {
        program->showIntro()->Command1->click();
        f = program->existingMainScreen();
        ASSERT_TRUE(f);
        // There is no receiver object, so the connection lasts as long as the drawing loop does.
        QObject::connect(&f->designView().drawingLoop(), &DrawingLoop::finished, [this] { ++finished; });
    }
    void answerRight()
    {
        f->questionPanel().Text1()->setText(program->quiz().missingLetterText());
        f->questionPanel().Command1()->click();
    }
    // Qt's key codes for letters are those of the capitals: 'p' is sent as code 0x50, Qt::Key_P,
    // with the text "p". A sign such as '-' has no capital and keeps its own code, 0x2d.
    void key(char c) { typeKey(f, Qt::Key(QChar(c).toUpper().unicode()), QString(QChar(c))); }
    double designSeconds() const { return clock.peek() - f->designView().design.starttime; }
};

// Records where each key and mouse event reaching the window was handled.
class WhereHandled : public QObject
{
public:
    int events = 0, insideTheDrawing = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseMove) {
            ++events;
            // Fiber::current() is null outside a fiber, so an event handled from within the
            // drawing's fiber adds 1 here.
            insideTheDrawing += Fiber::current() != nullptr;
        }
        // False passes the event on, so the window still acts on it; the mouse could not end the
        // design otherwise.
        return false;
    }
};
} // namespace

TEST_F(EventLoopTest, KeysAndTheMouseAreHandledBetweenTwoResumptionsNeverInsideTheDrawing)
{
    // Qt drops a filter from the window when the filter is destroyed, so a local object will do.
    WhereHandled where;
    f->installEventFilter(&where);
    eachYield = [&] {
        if (!f->designView().doingdesign())
            return;
        key('-');
        moveMouse(f);
    };
    answerRight();
    // Shows that the filter was really fed; without events the zero below would prove nothing.
    EXPECT_GT(where.events, 100);
    EXPECT_EQ(where.insideTheDrawing, 0);
    EXPECT_TRUE(f->questionPanel().Text1()->isVisible()) << "the mouse ended the design";
    EXPECT_EQ(finished, 1);
}

TEST_F(EventLoopTest, APausedDesignHasNoWakeUpToComeUntilThePauseEnds)
{
    // The phase: 0 until the pause has been checked, 1 once the design runs again, 2 after the
    // mouse move that ends it. The final check for 2 fails if a phase was never reached.
    int checked = 0;
    eachYield = [&] {
        if (!f->designView().doingdesign())
            return;
        const double t = designSeconds();
        if (t > 0.5 && !f->designView().paused() && checked == 0) {
            key('p');
        } else if (t > 1.0 && f->designView().drawingLoop().isAsleep() && checked == 0) {
            // The step under way when P came has been drawn: the drawing sleeps.
            EXPECT_TRUE(f->designView().paused());
            // Both checks stand around the same key press, with no yield between them: the wake-up
            // has to be set by the time the key's handler returns.
            EXPECT_FALSE(wakeUps.anyActive()) << "no timer runs while paused";
            key('p');
            EXPECT_TRUE(wakeUps.anyActive()) << "the end of the pause wakes the drawing";
            checked = 1;
        } else if (t > 3.0 && checked == 1) {
            moveMouse(f);
            checked = 2;
        }
    };
    answerRight();
    EXPECT_EQ(checked, 2);
    EXPECT_TRUE(program->quiz().awaitinganswer);
}

TEST_F(EventLoopTest, TheQuestionComesWithTheClearFiftyMillisecondsAfterTheDesignEndsNotFromAWaitingLoop)
{
    double endedAt = -1;
    // The two flags are gathered in opposite ways. The first starts true and turns false as soon
    // as one yield finds the drawing over; with no yield during the wait it stays true and the
    // test fails. The second turns true if the box is seen even once.
    bool drawingWhileWaiting = true, shownWhileWaiting = false;
    eachYield = [&] {
        if (f->designView().doingdesign() && designSeconds() > 2.8 && endedAt < 0) {
            moveMouse(f);
            endedAt = clock.peek();
            // Leaves this yield out, so sampling begins with the next one.
            return;
        }
        if (endedAt < 0)
            return;
        if (f->questionPanel().Timer1().enabled()) {
            // The handler that asked the question has returned: the design's
            // drawing ends meanwhile, from the event loop.
            drawingWhileWaiting = drawingWhileWaiting && f->designView().drawingLoop().isDrawing();
            shownWhileWaiting = shownWhileWaiting || f->questionPanel().Text1()->isVisible();
        }
    };
    answerRight();
    ASSERT_GT(endedAt, 0);
    EXPECT_FALSE(drawingWhileWaiting) << "the drawing ended while the clear was waited for";
    EXPECT_FALSE(shownWhileWaiting);
    // The test's loop stops as soon as the program rests: at the clear's tick.
    EXPECT_TRUE(f->questionPanel().Text1()->isVisible());
    // The difference of two clock readings can fall a hair below 0.05 through rounding, hence the
    // 1e-9. The upper bound of 0.08 allows for a few 10 ms yields.
    EXPECT_GE(clock.peek() - endedAt, 0.05 - 1e-9);
    EXPECT_LT(clock.peek() - endedAt, 0.08);
    EXPECT_FALSE(f->questionPanel().Timer1().enabled());
}

TEST_F(EventLoopTest, ADesignStartedWhileOneDrawsDropsThatOneAndNeverRunsItToItsEnd)
{
    double firstStart = 0;
    eachYield = [&] {
        if (!f->designView().doingdesign())
            return;
        if (firstStart == 0 && designSeconds() > 0.5) {
            // Taken before the key, as the repeated design gets a start time of its own. A value
            // other than 0 also marks that the repeat has been asked for.
            firstStart = f->designView().design.starttime;
            key('r'); // the same design again, from its start
        } else if (firstStart != 0 && designSeconds() > 2.8) {
            moveMouse(f);
        }
    };
    answerRight();
    EXPECT_GT(f->designView().design.starttime, firstStart);
    EXPECT_EQ(finished, 1) << "only the second drawing ran to its end";
}

TEST_F(EventLoopTest, OnceTheProgramEndsNothingMoreIsDrawnAndNoQuestionComes)
{
    // Stays -1 until the drawing is stopped, is set to 0 then, and grows with each later yield.
    // The check for 0 therefore fails both if the stop never came and if anything ran after it.
    int drawnAfter = -1;
    eachYield = [&] {
        if (drawnAfter < 0 && f->designView().doingdesign() && designSeconds() > 1.0) {
            program->stopDrawing();
            drawnAfter = 0;
        } else if (drawnAfter >= 0) {
            ++drawnAfter;
        }
    };
    answerRight();
    EXPECT_EQ(drawnAfter, 0) << "the loop had nothing left to run";
    EXPECT_FALSE(f->designView().drawingLoop().isDrawing());
    EXPECT_FALSE(wakeUps.anyActive());
}

TEST(EventLoopEnder, StopsWhatWouldStillDrawThenLeavesTheEventLoopWithStatusZero)
{
    EventLoopEnder ender;
    int stopped = 0;
    ender.beforeLeaving = [&] { ++stopped; };
    // The request comes from a timer because Qt ignores a call to leave an event loop that is not
    // yet running.
    QTimer::singleShot(0, [&] {
        ender.end();
        ender.end(); // a second request changes nothing
    });
    // Should the loop not be left, the test fails instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(ender.ended());
}

namespace {
// One wake-up at a time, run when the test says; the turn as given.
class SteppedWakeUps : public WakeUps
{
public:
    explicit SteppedWakeUps(double turn) : m_turn(turn) {}
    struct Stepped : WakeUp
    {
        explicit Stepped(std::function<void()> a) : action(std::move(a)) {}
        // The delay is ignored: the wake-up is only marked as due, and run() carries it out
        // without any time passing.
        void start(double) override { active = true; }
        void stop() override { active = false; }
        bool isActive() const override { return active; }
        std::function<void()> action;
        bool active = false;
    };
    std::unique_ptr<WakeUp> make(std::function<void()> action) override
    {
        auto w = std::make_unique<Stepped>(std::move(action));
        // The caller owns the wake-up, so this pointer is good only while the caller keeps it. A
        // second make() would take its place here, and run() would no longer see the first.
        last = w.get();
        return w;
    }
    double turnSeconds() const override { return m_turn; }
    // Runs the event loop's turns until nothing is left to wake; how many.
    int run()
    {
        int turns = 0;
        // Needs a make() before it, as last is null until then. The limit keeps a drawing that
        // never ends from hanging the test.
        while (last->active && turns < 100000) {
            ++turns;
            // Cleared before the action, which may start the wake-up again. Cleared afterwards,
            // that new request would be lost and the run would stop early.
            last->active = false;
            last->action();
        }
        return turns;
    }
    Stepped *last = nullptr;

private:
    double m_turn;
};
} // namespace

TEST(DrawingLoopTurns, YieldsWithinATurnGoOnAtOnceAndWithoutATurnEachYieldIsATurnOfItsOwn)
{
    int finished = 0;
    const auto turnsFor = [&](double turnSeconds) {
        DesignRig rig;
        rig.loadScatterDesign();
        rig.renderer.options().maxSteps = 50; // a yield at every step
        rig.renderer.options().skipPacing = true;
        // Declared before the loop that uses it, so it is destroyed after it.
        SteppedWakeUps wakeUps(turnSeconds);
        DrawingLoop loop(rig.renderer, wakeUps);
        QObject::connect(&loop, &DrawingLoop::finished, [&] { ++finished; });
        loop.start(DesignRequest::loaded());
        return wakeUps.run();
    };
    // With turns of no length, 50 steps with a yield each take at least 50 turns. A turn of an
    // hour has room for them all, so the whole drawing fits in one.
    EXPECT_GE(turnsFor(0), 50);
    EXPECT_EQ(turnsFor(3600), 1) << "every yield in one turn";
    EXPECT_EQ(finished, 2);
}
