#include "design_rig.h"

#include <gtest/gtest.h>

namespace {

// A host that can sleep: each wait moves the manual clock by what it was
// asked (or by `eventAfter`, when an event comes first) and is recorded.
struct SleepingHost : ::testing::Test
{
    DesignRig rig;
    std::vector<double> waits;
    double eventAfter = 0; // above 0: an event ends each wait that soon
    std::function<void()> onEvent;

    void SetUp() override
    {
        rig.renderer.host().waitAtMost = [this](double seconds) {
            waits.push_back(seconds);
            const double slept = eventAfter > 0 && eventAfter < seconds ? eventAfter : seconds;
            rig.clock.advance(slept);
            if (onEvent)
                onEvent();
        };
        rig.state.yieldSeconds = 0.0005;
        rig.state.doingdesign = true;
    }
    void pace(double delay)
    {
        rig.state.delaytimeadjusted = Variant::dbl(delay);
        rig.ctx().pace();
    }
};

} // namespace

TEST_F(SleepingHost, ADelayOfKYieldsIsOneYieldAndASleepAsLongAsTheRestThenOneMoreYield)
{
    const double start = rig.clock.now();
    pace(101);
    EXPECT_EQ(rig.yields, 2);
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
    // Each pass owes 0.5 ms, under the shortest sleep: only every fourth sleeps.
    for (int pass = 0; pass < 40; ++pass)
        pace(2);
    EXPECT_EQ(waits.size(), 10u);
    EXPECT_NEAR(rig.clock.now() - start, 40 * 0.0005, 1e-9);
}

TEST_F(SleepingHost, TheSleepEndsAtOnceWhenTheDesignStopsOrPauses)
{
    for (auto stop : {+[](DesignState &s) { s.doingdesign = false; }, +[](DesignState &s) { s.paused = true; }}) {
        waits.clear();
        rig.state.doingdesign = true;
        rig.state.paused = false;
        eventAfter = 0.01;
        onEvent = [&] { stop(rig.state); };
        pace(1e9); // a delay of days
        EXPECT_EQ(waits.size(), 1u);
        EXPECT_EQ(rig.ctx().paceDebt, 0) << "nothing is owed to a stopped design";
    }
}

TEST_F(SleepingHost, NoDelayNoSleepAndAHeadlessHostStillCountsYields)
{
    pace(0);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(rig.yields, 1);
    rig.renderer.host().waitAtMost = nullptr;
    pace(5);
    EXPECT_EQ(rig.yields, 1 + 6);
}
