#include "design_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Kind = RecordingSurface::Kind;

} // namespace

TEST(Renderer, DrawsExactlyTheRequestedStepsAndRepeatsThemForOneSeed)
{
    auto run = [](std::uint64_t seed, double steps) {
        DesignRig rig(seed);
        rig.loadRandomDesign();
        rig.state.steps = Variant::dbl(0.2);
        rig.drawSteps(steps);
        EXPECT_EQ(rig.state.IterationCounter, steps);
        EXPECT_NEAR(rig.state.i, 0.2 * steps, 1e-9);
        EXPECT_TRUE(rig.ctx().doingdesign); // ran to its end, still on screen
        EXPECT_EQ(rig.entries, 1);
        EXPECT_EQ(rig.records, 1);
        return rig.surface.drawn;
    };
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        const auto first = run(seed, 40);
        const auto second = run(seed, 40);
        ASSERT_EQ(first.size(), second.size()) << seed;
        for (std::size_t k = 0; k < first.size(); ++k) {
            EXPECT_EQ(first[k].kind, second[k].kind);
            EXPECT_EQ(first[k].x1, second[k].x1);
            EXPECT_EQ(first[k].y2, second[k].y2);
            EXPECT_EQ(first[k].fore, second[k].fore);
        }
    }
}

TEST(Renderer, MachineSpeedClassFollowsStepsInHalfASecond)
{
    struct Case
    {
        double steps;
        int machinespeed;
        double machinedelay; // 0: left Empty
    } cases[] = {{91, 3, 182}, {90, 2, 0}, {25, 1, 0}, {26, 2, 0}};
    for (const auto &c : cases) {
        DesignRig rig;
        rig.loadScatterDesign();
        rig.ctx().request.testingMachineSpeed = true;
        rig.ctx().request.BackingUp = true;
        // Half a second has passed once the (steps - 1)-th step has yielded.
        rig.onYield = [&] {
            if (rig.state.IterationCounter == c.steps - 1)
                rig.clock.set(rig.ctx().locals.teststarttime + 0.51);
        };
        rig.draw();
        EXPECT_EQ(rig.state.IterationCounter, c.steps);
        EXPECT_TRUE(rig.state.machinespeed.identical(Variant::integer(std::int16_t(c.machinespeed)))) << c.steps;
        if (c.machinedelay > 0) {
            EXPECT_EQ(rig.state.machinedelay.toDouble(), c.machinedelay);
        } else {
            EXPECT_TRUE(rig.state.machinedelay.isEmpty());
        }
        // A yield of the delay: the default delay of a fast computer, two
        // yields for each step of the half second, lasts the same time on any.
        EXPECT_DOUBLE_EQ(rig.ctx().pacer.yieldSeconds() * 2 * c.steps, Pacer::kDefaultDelaySeconds) << c.steps;
        EXPECT_EQ(rig.testsFinished, 1);
        EXPECT_EQ(rig.records, 0);
        EXPECT_TRUE(rig.ctx().request.BackingUp); // the test leaves it alone
    }
}

TEST(Renderer, SpeedTestCountsHalfASecondOfTheProcessorsTimeHoweverBusyTheComputerIs)
{
    // The computer draws a step in 2 ms of its own time; other programs
    // leave the renderer only a share of the time on the wall. The count is
    // that of an idle computer (251 steps: the 251st passes half a second)
    // until the test has taken two seconds on the wall, after which the
    // count is scaled to half a second of work.
    struct Case
    {
        double share;
        double machinedelay;
    } cases[] = {{1.0, 502}, {0.5, 502}, {0.3, 502}, {0.1, 500}};
    for (const auto &c : cases) {
        DesignRig rig;
        rig.loadScatterDesign();
        rig.ctx().request.testingMachineSpeed = true;
        rig.clock.setWorkShare(c.share);
        rig.onYield = [&] {
            const RendererLocals &L = rig.ctx().locals;
            rig.clock.set(L.teststarttime + rig.state.IterationCounter * 0.002 / c.share);
        };
        rig.draw();
        EXPECT_TRUE(rig.state.machinespeed.identical(Variant::integer(3))) << c.share;
        EXPECT_NEAR(rig.state.machinedelay.toDouble(), c.machinedelay, 4) << c.share;
    }
}

TEST(Renderer, TimeLimitEndsDesignsOnlyWhileAutoCycling)
{
    // Not cycling: the clock runs far past the limit, the design goes on.
    DesignRig still;
    still.loadScatterDesign();
    still.onYield = [&] { still.clock.advance(1); };
    still.drawSteps(500);
    EXPECT_EQ(still.state.IterationCounter, 500);
    EXPECT_TRUE(still.ctx().doingdesign);

    // Cycling: each design ends after 180 s, and a new random one follows
    // at once; the second one is stopped from a handler (a mouse move).
    DesignRig cycling;
    cycling.loadScatterDesign();
    cycling.ctx().request.autocycle = true;
    cycling.renderer.options().skipPacing = true; // the clock moves by the handler's seconds alone
    double firstDesignSteps = 0;
    cycling.onYield = [&] {
        cycling.clock.advance(1);
        if (cycling.records == 2) {
            cycling.ctx().doingdesign = false;
            cycling.ctx().request.autocycle = false;
        }
    };
    cycling.renderer.host().onRecord = [&] {
        if (++cycling.records == 2)
            firstDesignSteps = cycling.state.IterationCounter;
    };
    cycling.draw();
    EXPECT_EQ(cycling.records, 2);
    // Yields of a second each: the one after clearing, one per step and the
    // extra one at step 100; step 179 finds 181 s gone.
    EXPECT_EQ(firstDesignSteps, 179);
    EXPECT_FALSE(cycling.ctx().doingdesign);
    EXPECT_EQ(cycling.entries, 1);
}

TEST(Renderer, PauseWaitsAtTheHeadOfAStepAndTheTimeLimitKeepsCounting)
{
    DesignRig rig;
    rig.loadScatterDesign();
    rig.ctx().request.autocycle = true;
    int pausedYields = 0;
    std::size_t shapesAtPause = 0;
    const auto shapes = [&rig] {
        return rig.surface.count(Kind::Ellipse) + rig.surface.count(Kind::FilledBox) + rig.surface.count(Kind::Line);
    };
    rig.onYield = [&] {
        if (rig.state.IterationCounter == 5 && !rig.ctx().paused && pausedYields == 0) {
            rig.ctx().paused = true;
            shapesAtPause = shapes();
        }
        else if (rig.ctx().paused) {
            ++pausedYields;
            rig.clock.advance(100); // the pause outlasts the design's time
            if (pausedYields == 3)
                rig.ctx().paused = false;
        }
    };
    rig.renderer.options().maxSteps = 50;
    rig.draw();
    // Step 6 waited, then drew its shape, and its tail found the time over.
    EXPECT_EQ(pausedYields, 3);
    EXPECT_EQ(rig.state.IterationCounter, 6);
    EXPECT_GT(shapes(), shapesAtPause);
    EXPECT_FALSE(rig.ctx().doingdesign);
}

TEST(Renderer, AStartBetweenTwoResumptionsDropsTheDrawingAndBeginsAnew)
{
    DesignRig rig;
    rig.loadScatterDesign();
    const DesignState loaded = [&] {
        DesignRig other(77);
        other.loadScatterDesign();
        other.state.backred = Variant::single(200);
        return other.state;
    }();

    int loads = 0;
    double lastLoadAt = 0;
    rig.onYield = [&] {
        // A key held down: a load in each of 20 steps, each one interrupting
        // the design the last one started.
        if (rig.state.IterationCounter >= 10 && rig.state.IterationCounter < 30
            && rig.state.IterationCounter != lastLoadAt) {
            lastLoadAt = rig.state.IterationCounter;
            ++loads;
            rig.state.ReassignVariables(loaded.AssignPArray());
            rig.renderer.start(DesignRequest::loaded()); // drops the design under way
            EXPECT_TRUE(rig.renderer.isStarted());
        }
        if (rig.state.IterationCounter >= 60)
            rig.ctx().doingdesign = false; // a mouse move ends the last design
    };
    rig.draw();
    EXPECT_EQ(loads, 20);
    EXPECT_EQ(rig.entries, 1 + loads); // a fresh entry for every start
    EXPECT_EQ(rig.records, 1 + loads); // every load is recorded
    EXPECT_FALSE(rig.renderer.isStarted());
    // The last design drawn is the loaded one, on its own background.
    const auto clears = rig.surface.only(Kind::Clear);
    EXPECT_EQ(clears.back().back, (Rgb{200, rig.surface.backColor.g, rig.surface.backColor.b}));
    EXPECT_GE(rig.state.IterationCounter, 60);
}

TEST(Renderer, AStartDuringPreparationAbandonsTheDesignBeforeRecording)
{
    DesignRig rig;
    rig.loadScatterDesign();
    rig.onYield = [&] {
        if (rig.yields() == 1) { // the yield after clearing for the first design
            rig.state.backred = Variant::single(99);
            rig.renderer.start(DesignRequest::loaded());
        } else {
            rig.ctx().doingdesign = false;
        }
    };
    rig.draw();
    EXPECT_EQ(rig.records, 1);
    EXPECT_EQ(rig.entries, 2);
    ASSERT_EQ(rig.surface.count(Kind::Clear), 2u);
    EXPECT_EQ(rig.surface.only(Kind::Clear).back().back.r, 99);
    EXPECT_EQ(rig.state.IterationCounter, 1);
}

TEST(Renderer, AStartWhilePausedPreparesTheNewDesign)
{
    DesignRig rig;
    rig.loadScatterDesign();
    bool loaded = false;
    rig.onYield = [&] {
        if (rig.state.IterationCounter == 3 && !loaded) {
            rig.ctx().paused = true; // the load panel pauses the design
            loaded = true;
            rig.state.backred = Variant::single(99);
            rig.renderer.start(DesignRequest::loaded());
        } else if (rig.ctx().paused && rig.surface.only(Kind::Clear).size() == 2) {
            rig.ctx().paused = false; // the new design waited at its first step
            rig.ctx().doingdesign = false;
        }
    };
    rig.draw();
    EXPECT_EQ(rig.surface.only(Kind::Clear).back().back.r, 99);
    EXPECT_EQ(rig.state.IterationCounter, 4);
}

TEST(Renderer, DesignWithoutAPositiveStepDrawsNoStepAndReturns)
{
    for (double steps : {0.0, -1.0, std::nan("")}) {
        DesignRig rig;
        rig.loadScatterDesign();
        rig.state.steps = Variant::dbl(steps);
        rig.draw(); // no step limit: it must end by itself
        EXPECT_EQ(rig.state.IterationCounter, 0) << steps;
        EXPECT_TRUE(rig.ctx().doingdesign) << steps; // as a design run to its end
        EXPECT_EQ(rig.surface.count(Kind::Clear), 1u) << steps;
    }
}

TEST(Renderer, HostileValuesDrawOrStopWithoutFault)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *what;
        std::function<void(DesignState &)> spoil;
    } cases[] = {
        {"no copies", [](DesignState &s) { s.numofimages = Variant::dbl(0); }},
        {"5000 copies", [](DesignState &s) { s.numofimages = Variant::dbl(5000), s.mirror = Variant::integer(4); }},
        {"1e9 centres", [](DesignState &s) { s.numofcenters = Variant::dbl(1e9); }},
        {"1e9 centres on a line", [](DesignState &s) { s.numofcenters = Variant::dbl(1e9), s.tilestyle = Variant::single(1); }},
        {"huge ring of centres", [](DesignState &s) { s.numofcenters = Variant::dbl(1e300), s.tilestyle = Variant::single(3); }},
        {"huge grid", [](DesignState &s) { s.P[1] = Variant::dbl(1e200), s.tilestyle = Variant::single(2); }},
        {"wave of zero period", [](DesignState &s) { s.sineperiod = Variant::dbl(0), s.tilestyle = Variant::single(5); }},
        {"zero radius period", [](DesignState &s) { s.P[3] = Variant::single(0); }},
        {"zero periods", [](DesignState &s) { for (int k = 0; k < 16; ++k) s.P[k] = Variant::dbl(0); }},
        {"zero steps", [](DesignState &s) { s.steps = Variant::dbl(0); }},
        {"negative steps", [](DesignState &s) { s.steps = Variant::dbl(-1); }},
        {"NaN steps", [](DesignState &s) { s.steps = Variant::dbl(nan); }},
        {"radius 1e12", [](DesignState &s) { s.radius = Variant::dbl(1e12), s.radiusconstant = Variant::boolean(true); }},
        {"huge seed", [](DesignState &s) { s.P[7] = Variant::dbl(1e300), s.spirfunchoice = Variant::integer(8); }},
        {"negative spiral period", [](DesignState &s) { s.P[4] = Variant::dbl(-50), s.spirfunchoice = Variant::integer(6); }},
        {"scattered zero periods", [](DesignState &s) { for (int k = 0; k < 16; ++k) s.P[k] = Variant::dbl(0); s.designtype = Variant::dbl(1); }},
        {"scattered infinities", [](DesignState &s) { for (int k = 0; k < 16; ++k) s.P[k] = Variant::dbl(inf); s.designtype = Variant::dbl(1); }},
        {"NaN everywhere", [](DesignState &s) {
             ParameterVector P;
             P.fill(Variant::dbl(nan));
             s.ReassignVariables(P);
             s.steps = Variant::dbl(0.5);
         }},
        {"NaN everywhere, steps too", [](DesignState &s) {
             ParameterVector P;
             P.fill(Variant::dbl(nan));
             s.ReassignVariables(P);
         }},
        {"infinity everywhere", [](DesignState &s) {
             ParameterVector P;
             P.fill(Variant::dbl(inf));
             s.ReassignVariables(P);
             s.steps = Variant::dbl(0.5);
         }},
        {"text everywhere", [](DesignState &s) {
             ParameterVector P;
             P.fill(Variant::string("windmill"));
             s.ReassignVariables(P);
             s.steps = Variant::dbl(0.5);
         }},
    };
    for (const auto &c : cases) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            DesignRig rig(seed);
            rig.loadRandomDesign();
            rig.ctx().pacer.setDelaytime(Variant::dbl(3));
            c.spoil(rig.state);
            rig.renderer.options().maxSteps = 4;
            rig.draw(); // with pacing: a bounded number of yields
            EXPECT_LE(rig.state.IterationCounter, 4) << c.what;
            EXPECT_FALSE(rig.renderer.isStarted());
        }
    }
}
