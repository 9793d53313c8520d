#include "design_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = RecordingSurface::Kind;

// Resumes the drawing until it ends, as the host's timer would; returns the resumptions.
int driveToEnd(DesignRig &rig, int most = 10000000)
{
    int resumes = 0;
    while (rig.renderer.resume() >= 0 && ++resumes < most) {
    }
    return resumes;
}

} // namespace

TEST(DrivenRenderer, DrawsWhatTheCallDrawsSuspendingAtEachOfItsYields)
{
    for (std::uint64_t seed : {1u, 5u, 9u}) {
        DesignRig called(seed), driven(seed);
        called.loadRandomDesign();
        driven.loadRandomDesign();
        called.drawSteps(3);
        driven.renderer.options().maxSteps = 3;
        driven.renderer.options().skipPacing = true;
        driven.renderer.start();
        EXPECT_FALSE(driven.renderer.isRunning()); // nothing runs before the first resume
        const int resumes = driveToEnd(driven);
        EXPECT_EQ(resumes, called.yields) << seed;
        EXPECT_EQ(driven.yields, 0) << seed; // the host's yield is the loop's, not a call
        EXPECT_EQ(driven.state.IterationCounter, called.state.IterationCounter) << seed;
        ASSERT_EQ(driven.surface.drawn.size(), called.surface.drawn.size()) << seed;
        for (std::size_t k = 0; k < called.surface.drawn.size(); ++k)
            EXPECT_EQ(driven.surface.drawn[k].x1, called.surface.drawn[k].x1);
        EXPECT_FALSE(driven.renderer.isStarted());
    }
}

TEST(DrivenRenderer, APauseWaitsForTheHostAndARestartDropsTheDrawing)
{
    DesignRig rig;
    rig.loadScatterDesign();
    rig.renderer.options().skipPacing = true;
    rig.renderer.start();
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(rig.renderer.resume(), 0);
    rig.state.paused = true;
    double wait = 0;
    for (int k = 0; k < 5 && wait == 0; ++k)
        wait = rig.renderer.resume();
    EXPECT_TRUE(std::isinf(wait)); // the timer stops until the host wakes it
    const double stepsAtPause = rig.state.IterationCounter;
    EXPECT_TRUE(std::isinf(rig.renderer.resume()));
    EXPECT_EQ(rig.state.IterationCounter, stepsAtPause);

    // A new design while one is paused: the old one's stack goes, a fresh
    // entry begins the next one.
    rig.state.paused = false;
    rig.loadRandomDesign();
    rig.renderer.start();
    EXPECT_EQ(rig.entries, 1);
    EXPECT_FALSE(rig.renderer.isRunning());
    rig.renderer.options().maxSteps = 10;
    driveToEnd(rig);
    EXPECT_EQ(rig.entries, 2);
    EXPECT_EQ(rig.records, 2);
    EXPECT_FALSE(rig.renderer.isStarted());
}

TEST(DrivenRenderer, SleepsOfThePaceAreHandedToTheHostAsWaits)
{
    DesignRig rig;
    rig.loadScatterDesign();
    rig.state.mirror = Variant::integer(1);
    rig.ctx().pacer.setDelaytime(Variant::dbl(20000));
    rig.ctx().pacer.setYieldSeconds(1e-6); // a delay of 20 ms a pass
    rig.renderer.start();
    double longest = 0;
    for (int k = 0; k < 200; ++k) {
        const double wait = rig.renderer.resume();
        ASSERT_GE(wait, 0);
        longest = std::max(longest, wait);
        rig.clock.advance(wait);
    }
    EXPECT_GT(longest, 0.015);
    EXPECT_LT(longest, 1.0);
    rig.renderer.stop();
    EXPECT_FALSE(rig.renderer.isRunning());
}
