#include "app/screen_saver.h"
#include "app_fixture.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace {

// The screen-saver module in a window of its own (no daemon's window around
// it), with the app tests' fake services. It draws for ever, so the loop is
// the test's own, not the one that runs until the program rests: it turns
// until the module has drawn the first step of its first real design, each
// turn running Qt's events and the next wake-up, the clock moved on to its
// time.
class ScreenSaverModule : public AppTest
{
protected:
    ScreenSaverModule() { wakeUps.started = nullptr; }

    // What the loop saw.
    struct Start
    {
        int looksDuringTest = 0;             // at the window as it is painted
        int unevenLooksDuringTest = 0;       // that showed anything but black
        int repaintsDuringTest = 0;          // of what was drawn
        double testSteps = 0;
        double heldBackBeforeFirstStep = -1; // seconds, by the flash guard
        bool firstDesignShown = false;       // its drawing reaches the screen
    };

    Start startModule()
    {
        ScreenSaverWindow saver(services, nullptr, 0);
        saver.resize(480, 360);
        const Pacer &pacer = saver.renderer().context().pacer;
        // A fast computer: the test design drawn flat out flashes.
        clock.perRead = 0.00003;
        saver.run();
        Start seen;
        bool testing = true;
        for (int turn = 0; turn < 2000000; ++turn) {
            QCoreApplication::processEvents();
            advanceToTheNextWakeUp();
            wakeUps.runDue(clock.peek());
            const DesignState &s = saver.design;
            if (saver.renderer().testingMachineSpeed()) {
                if (!saver.renderer().doingdesign() || s.IterationCounter < 1)
                    continue;
                seen.repaintsDuringTest = saver.drawingRepaints();
                if (turn % 200 == 0) {
                    ++seen.looksDuringTest;
                    if (!allBlack(saver.grab().toImage()))
                        ++seen.unevenLooksDuringTest;
                }
            } else if (testing) {
                testing = false;
                seen.testSteps = s.IterationCounter;
            } else if (s.IterationCounter > seen.testSteps) {
                seen.heldBackBeforeFirstStep = pacer.secondsHeldBack();
                seen.firstDesignShown = saver.drawingShown();
                break;
            }
        }
        saver.stopDrawing();
        return seen;
    }

    // Time passes as the program reads the clock; a wait passes at once.
    void advanceToTheNextWakeUp()
    {
        double next = std::numeric_limits<double>::infinity();
        for (const FakeWakeUps::Fake *w : wakeUps.all)
            if (w->active)
                next = std::min(next, w->due);
        if (std::isfinite(next) && next > clock.peek())
            clock.advance(next - clock.peek());
    }

    static bool allBlack(const QImage &shown)
    {
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                if (shown.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
        return true;
    }
};

} // namespace

// The daemon's window shows the module's designs from the first: the speed
// test before them, drawn flat out, would flash, and the flash guard would
// hold it back (and then the first design behind it) for seconds.
TEST_F(ScreenSaverModule, ShowsNothingOfItsSpeedTestAndStartsTheFirstDesignAsTheTestEnds)
{
    const Start seen = startModule();
    EXPECT_GT(seen.testSteps, 90) << "the test counted a fast computer's steps";
    EXPECT_GT(seen.looksDuringTest, 1);
    EXPECT_EQ(seen.unevenLooksDuringTest, 0) << "of " << seen.looksDuringTest << " looks at the window during the test";
    EXPECT_EQ(seen.repaintsDuringTest, 0);
    EXPECT_EQ(seen.heldBackBeforeFirstStep, 0) << "seconds held back before the first design's first step";
    EXPECT_TRUE(seen.firstDesignShown) << "the designs are shown, and guarded";
}
