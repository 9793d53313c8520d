#include "design_rig.h"
#include "designs/pace_keys.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace {

// What a person is promised, in the numbers written here (not the engine's
// constants, so that a change to those fails these tests): a pace frame is
// 1/30 s; a design without a delay draws for at most 2 % of each frame, one
// with a delay for at most 5.5 %.
constexpr double kPaceFrame = 1.0 / 30;
constexpr double kFlatOutShare = 0.02;
constexpr double kPacedShare = 0.055;

// The host's loop: each wait moves the manual clock by what it was asked (or
// by `eventAfter`, when an event comes first) and is recorded.
struct SleepingHost : ::testing::Test
{
    DesignRig rig;
    std::vector<double> waits;
    double eventAfter = 0; // above 0: an event ends each wait that soon
    std::function<void()> onEvent;

    void SetUp() override
    {
        rig.onWait = [this](double seconds) { sleep(seconds); };
        rig.ctx().pacer.setYieldSeconds(0.0005);
        rig.ctx().doingdesign = true;
    }
    void sleep(double seconds)
    {
        waits.push_back(seconds);
        const double slept = eventAfter > 0 && eventAfter < seconds ? eventAfter : seconds;
        rig.clock.advance(slept);
        if (onEvent)
            onEvent();
    }
    double worked = 0; // the drawing's processor seconds, for a host that tells them
    // One pass's pace, on the drawing's own stack.
    void pace(double delay)
    {
        rig.runOnFiber([&] { paceHere(delay); });
    }
    // The same, called from a drawing already on its stack.
    void paceHere(double delay)
    {
        if (!std::isnan(delay))
            rig.ctx().pacer.setDelaytime(Variant::dbl(delay));
        rig.ctx().pacer.pace();
    }
};

} // namespace

TEST_F(SleepingHost, ADelayOfKYieldsIsOneYieldAndASleepAsLongAsTheRestThenOneMoreYield)
{
    const double start = rig.clock.now();
    pace(101);
    EXPECT_EQ(rig.yields(), 2);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_DOUBLE_EQ(waits[0], 100 * 0.0005);
    EXPECT_NEAR(rig.clock.now() - start, 0.05, 1e-9);
}

TEST_F(SleepingHost, EventsDuringTheSleepAreHandledAndTheSleepGoesOnToItsEnd)
{
    eventAfter = 0.01;
    const double start = rig.clock.now();
    pace(201);
    EXPECT_EQ(waits.size(), 10u);
    EXPECT_NEAR(rig.clock.now() - start, 0.1, 1e-9);
}

TEST_F(SleepingHost, ShortSleepsAreSavedUpSoThePaceHolds)
{
    const double start = rig.clock.now();
    // Each pass owes 0.5 ms, under the shortest sleep (a pace frame, two
    // display frames): only every 67th pass sleeps, for all that the passes
    // before it owe.
    const int passesPerSleep = 67; // 1/30 s in passes of 0.5 ms
    for (int pass = 0; pass < 4 * passesPerSleep; ++pass)
        pace(2);
    EXPECT_EQ(waits.size(), 4u);
    EXPECT_NEAR(rig.clock.now() - start, 4 * passesPerSleep * 0.0005, 1e-9);
}

TEST_F(SleepingHost, TheSleepEndsAtOnceWhenTheDesignStopsOrPauses)
{
    for (auto stop : {+[](DesignContext &c) { c.doingdesign = false; }, +[](DesignContext &c) { c.paused = true; }}) {
        waits.clear();
        rig.ctx().doingdesign = true;
        rig.ctx().paused = false;
        eventAfter = 0.01;
        onEvent = [&] { stop(rig.ctx()); };
        pace(1e9); // a delay of days
        EXPECT_EQ(waits.size(), 1u);
        EXPECT_EQ(rig.ctx().pacer.paceDebt(), 0) << "nothing is owed to a stopped design";
    }
}

TEST_F(SleepingHost, NoDelayNoSleepAndWithoutThePaceOneYieldAPass)
{
    pace(0);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(rig.yields(), 1);
    rig.renderer.options().skipPacing = true; // headless drawing: no delay at all
    pace(5000);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(rig.yields(), 2);
}

namespace {
// Passes that each draw for `drawSeconds` of the clock, paced at `delay`, for
// `seconds` of the clock: the share of the time spent drawing, and the passes.
struct PacedRun
{
    double drawingShare = 0;
    double passes = 0;
    double longestWait = 0;
};
PacedRun drawFor(SleepingHost &h, double seconds, double drawSeconds, double delay)
{
    PacedRun run;
    DesignRig &rig = h.rig;
    rig.ctx().pacer.startDesign();
    const double start = rig.clock.now();
    double drawing = 0;
    rig.runOnFiber([&] {
        while (rig.clock.now() - start < seconds) {
            rig.clock.advance(drawSeconds);
            drawing += drawSeconds;
            h.worked += drawSeconds;
            h.paceHere(delay);
            ++run.passes;
        }
    });
    for (double w : h.waits)
        run.longestWait = std::max(run.longestWait, w);
    run.drawingShare = drawing / (rig.clock.now() - start);
    return run;
}
} // namespace

TEST_F(SleepingHost, AFlatOutDesignDrawsForItsShareOfEachFrameAndSleepsTheRest)
{
    // Passes of 0.1 ms and of 5 ms (more than the budget in one pass).
    for (double pass : {0.0001, 0.005}) {
        waits.clear();
        const PacedRun run = drawFor(*this, 1.0, pass, 0);
        EXPECT_NEAR(run.drawingShare, kFlatOutShare, kFlatOutShare / 5) << pass;
        if (pass < kFlatOutShare * kPaceFrame)
            EXPECT_GT(waits.size(), 20u) << "it sleeps in every frame";
        else
            EXPECT_GE(waits.size() + 1, size_t(run.passes)) << "it sleeps after every pass";
    }
}

TEST_F(SleepingHost, TheWindowsRepaintsCountAgainstTheBudgetWhetherBeforeOrDuringTheSleep)
{
    // Each repaint takes 0.4 ms of the processor's time, more than the
    // drawing of a frame's passes of 0.1 ms: drawing and repainting together
    // keep to the share. The window repaints either as the design goes to
    // sleep (the host's present), in the same wake-up, or while it sleeps.
    // The thread's processor time is the drawing (the clock's work, which
    // stands still while asleep) and the repaints.
    for (const bool beforeTheSleep : {true, false}) {
        double work = 0;
        int presents = 0;
        waits.clear();
        rig.renderer.host().present = [&] {
            ++presents;
            if (beforeTheSleep) {
                rig.clock.advance(0.0004);
                work += 0.0004;
            }
        };
        rig.onWait = [&](double seconds) {
            rig.clock.setWorkShare(0);
            sleep(seconds);
            rig.clock.setWorkShare(1);
            if (!beforeTheSleep)
                work += 0.0004;
        };
        rig.renderer.host().workSeconds = [&] { return rig.clock.workSeconds() + work; };
        const double start = rig.clock.now();
        const PacedRun run = drawFor(*this, 1.0, 0.0001, 0);
        const double repaintShare = work / (rig.clock.now() - start);
        EXPECT_GT(repaintShare, kFlatOutShare / 4) << beforeTheSleep;
        EXPECT_NEAR(run.drawingShare + repaintShare, kFlatOutShare, kFlatOutShare / 5) << beforeTheSleep;
        EXPECT_EQ(size_t(presents), waits.size()) << "the window is offered a repaint before every sleep";
    }
}

TEST_F(SleepingHost, OnABusyComputerTheBudgetCountsTheProcessorTimeTheDesignGot)
{
    // Another program takes half the processor: each pass of 0.1 ms on the
    // clock is 0.05 ms of the design's own work. The design gets its share of
    // the processor's time, as on an idle computer, not half of it.
    double work = 0;
    rig.renderer.host().workSeconds = [&work] { return work; };
    rig.ctx().pacer.startDesign();
    const double start = rig.clock.now();
    rig.runOnFiber([&] {
        while (rig.clock.now() - start < 1.0) {
            rig.clock.advance(0.0001);
            work += 0.00005;
            paceHere(0);
        }
    });
    const double elapsed = rig.clock.now() - start;
    EXPECT_NEAR(work / elapsed, kFlatOutShare, kFlatOutShare / 5);
}

TEST_F(SleepingHost, ADesignWithADelayKeepsItsPaceUpToALargerShareAndPlusNeverSlowsIt)
{
    // Passes of 2 ms with a delay of 20 yields (10 ms): the delay's pace
    // would draw a sixth of the time, more than either share.
    struct Case
    {
        double delayAtStart, delay, share;
    } cases[] = {
        {20, 20, kPacedShare},  // a design with a delay
        {0, 0, kFlatOutShare},  // a design without one
        {20, 0, kPacedShare},   // "+" on a design with a delay
    };
    for (const Case &c : cases) {
        waits.clear();
        rig.ctx().pacer.setDelaytime(Variant::dbl(c.delayAtStart));
        rig.ctx().pacer.choosePaceShare();
        const PacedRun run = drawFor(*this, 2.0, 0.002, c.delay);
        EXPECT_NEAR(run.drawingShare, c.share, c.share / 5) << c.delayAtStart << " " << c.delay;
    }
    // A light design with that delay draws at the delay's pace, as before:
    // a pass every 9.6 ms (0.1 ms of drawing and a sleep of 19 yields, the
    // pass's own yield being the twentieth), 104 passes a second. (Up to a
    // frame's delay may be owed when the run ends.)
    rig.ctx().pacer.setDelaytime(Variant::dbl(20));
    rig.ctx().pacer.choosePaceShare();
    const PacedRun light = drawFor(*this, 2.0, 0.0001, 20);
    EXPECT_NEAR(light.passes / 2, 104, 3);
}

TEST_F(SleepingHost, TheSpeedTestDrawsFlatOut)
{
    rig.ctx().request.testingMachineSpeed = true;
    const PacedRun run = drawFor(*this, 0.1, 0.0001, 0);
    EXPECT_TRUE(waits.empty());
    EXPECT_NEAR(run.drawingShare, 1.0, 1e-6);
}

TEST_F(SleepingHost, AKeyDuringTheBudgetsSleepIsAnsweredWithinAFrameAndSpaceStopsAtOnce)
{
    // The host wakes for an event 1 ms into each wait; the third event stops the design.
    eventAfter = 0.001;
    int events = 0;
    onEvent = [&] {
        if (++events == 3)
            rig.ctx().doingdesign = false;
    };
    rig.ctx().pacer.startDesign();
    rig.runOnFiber([&] {
        while (rig.ctx().doingdesign) {
            rig.clock.advance(0.0001);
            paceHere(0);
        }
    });
    // The last pass of a frame may end past the budget; the frame is then
    // longer by that pass's share of the time.
    const double overshoot = 0.0001 / kFlatOutShare;
    for (double w : waits)
        EXPECT_LE(w, kPaceFrame + overshoot + 1e-9) << "no wait is longer than a frame";
    EXPECT_EQ(waits.size(), 3u) << "the sleep ends with the event that stopped the design";
}

TEST_F(SleepingHost, EachMinusMakesAPassAQuarterLongerAndEachPlusAQuarterShorterUpToTheirLimits)
{
    // The delay as the keys leave it.
    const double keep = std::numeric_limits<double>::quiet_NaN();
    rig.renderer.host().workSeconds = [this] { return worked; };
    // Yields of a microsecond, as a fast computer's, so that a delay is thousands of them.
    rig.ctx().pacer.setYieldSeconds(1e-6);
    // A light design with a delay (10 ms a pass), and one without a delay
    // whose passes the drawing budget holds back.
    for (double startDelay : {10000.0, 0.0}) {
        const double draw = startDelay > 0 ? 0.0001 : 0.0003;
        rig.ctx().pacer.setDelaytime(Variant::dbl(startDelay));
        rig.ctx().pacer.choosePaceShare();
        double previous = drawFor(*this, 2.0, draw, keep).passes;
        for (int press = 0; press < 3; ++press) {
            slowerPace(rig.ctx().pacer);
            const double passes = drawFor(*this, 2.0, draw, keep).passes;
            EXPECT_NEAR(passes, previous / kPaceStep, previous * 0.05) << startDelay << " after - " << press;
            previous = passes;
        }
        for (int press = 0; press < 3; ++press) {
            fasterPace(rig.ctx().pacer);
            const PacedRun run = drawFor(*this, 2.0, draw, keep);
            EXPECT_NEAR(run.passes, previous * kPaceStep, previous * 0.08) << startDelay << " after + " << press;
            EXPECT_LE(run.drawingShare, rig.ctx().pacer.drawingShare() * 1.2) << startDelay;
            previous = run.passes;
        }
        // Pressed on and on: "-" stops at the slowest pace, "+" where the budget holds the design.
        for (int press = 0; press < 40; ++press)
            slowerPace(rig.ctx().pacer);
        EXPECT_NEAR(drawFor(*this, 2.0, draw, keep).passes / 2, 1 / kSlowestPassSeconds, 1) << startDelay;
        for (int press = 0; press < 60; ++press)
            fasterPace(rig.ctx().pacer);
        EXPECT_EQ(rig.ctx().pacer.delaytimeadjusted().toDouble(), 0) << startDelay;
        const PacedRun fastest = drawFor(*this, 2.0, draw, keep);
        EXPECT_NEAR(fastest.drawingShare, rig.ctx().pacer.drawingShare(), rig.ctx().pacer.drawingShare() / 5) << startDelay;
    }
}

TEST_F(SleepingHost, TheSleepEndsAtOnceWhenAnAutoCycledDesignRunsOutOfTime)
{
    struct Case
    {
        const char *what;
        std::function<void()> happen;
    } cases[] = {
        {"the auto-cycled design's time is up", [this] {
             rig.ctx().request.autocycle = true;
             rig.state.starttime = rig.clock.now() - rig.ctx().request.timeperdesign - 1;
         }},
        {"the time per design shortened", [this] {
             rig.ctx().request.autocycle = true;
             rig.renderer.setTimePerDesign(0.005);
         }},
    };
    for (const Case &c : cases) {
        waits.clear();
        rig.ctx().request.autocycle = false;
        rig.ctx().request.timeperdesign = 180;
        rig.state.starttime = rig.clock.now();
        eventAfter = 0.01;
        onEvent = c.happen;
        pace(1e9); // a delay of days
        EXPECT_EQ(waits.size(), 1u) << c.what;
        EXPECT_EQ(rig.ctx().pacer.paceDebt(), 0) << c.what;
    }
}

TEST(DelayPerCopy, APassWaitsTheDelayInForceForEachCopyItDrawsHoweverTheDelayIsSet)
{
    struct Case
    {
        const char *what;
        double mirror, images;
        std::function<void(Pacer &)> set;
        double delaytime, delaytimeadjusted;
    } cases[] = {
        {"no ring", 1, 50, [](Pacer &p) { p.setDelaytime(Variant::dbl(10)); }, 10, 10},
        {"a ring of 6", 4, 6, [](Pacer &p) { p.setDelaytime(Variant::dbl(10)); }, 10, 60},
        {"a ring asking for more copies than it can draw", 4, 500,
         [](Pacer &p) { p.setDelaytime(Variant::dbl(10)); }, 10, 2010},
        {"a ring without copies", 4, 0, [](Pacer &p) { p.setDelaytime(Variant::dbl(10)); }, 10, 0},
        {"a ring of 6 at 12 ms a pass", 4, 6, [](Pacer &p) { p.setDelaySeconds(0.012); }, 2000, 12000},
        {"a ring without copies at 12 ms a pass", 4, 0, [](Pacer &p) { p.setDelaySeconds(0.012); }, 12000, 0},
    };
    for (const Case &c : cases) {
        DesignRig rig;
        Pacer &pacer = rig.ctx().pacer;
        pacer.setYieldSeconds(1e-6);
        rig.state.mirror = Variant::single(float(c.mirror));
        rig.state.numofimages = Variant::dbl(c.images);
        c.set(pacer);
        EXPECT_NEAR(pacer.delaytime().toDouble(), c.delaytime, 1e-6) << c.what;
        EXPECT_NEAR(pacer.delaytimeadjusted().toDouble(), c.delaytimeadjusted, 1e-6) << c.what;
        // The next design has no ring: it waits the delay in force.
        rig.state.mirror = Variant::integer(1);
        pacer.adjustDelay();
        EXPECT_NEAR(pacer.delaytimeadjusted().toDouble(), c.delaytime, 1e-6) << c.what;
    }
}
