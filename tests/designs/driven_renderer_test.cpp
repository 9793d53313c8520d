// The renderer driven as every host drives it: start a request, resume until
// done, with the turn deciding how often a yield hands the drawing back.

#include "design_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Kind = RecordingSurface::Kind;

} // namespace

TEST(DrivenRenderer, TheTurnDecidesHowOftenTheDrawingComesBackButNotWhatItDraws)
{
    // Back at every yield (a turn of 0), or only at a wait (an endless turn,
    // the render tool's and the benchmarks'): the same drawing, the same
    // yields made; only the returns to the host differ.
    for (std::uint64_t seed : {1u, 5u, 9u}) {
        DesignRig each(seed), endless(seed);
        each.loadRandomDesign();
        endless.loadRandomDesign();
        endless.renderer.setTurnSeconds(std::numeric_limits<double>::infinity());
        each.drawSteps(3);
        endless.drawSteps(3);
        EXPECT_EQ(endless.returns, 0) << seed; // one resumption drew it all
        EXPECT_GT(each.returns, 3) << seed;    // a clear and three steps, at least
        EXPECT_EQ(each.yields(), endless.yields()) << seed;
        EXPECT_EQ(double(each.returns), each.ctx().pacer.suspensions()) << seed;
        EXPECT_EQ(endless.state.IterationCounter, each.state.IterationCounter) << seed;
        ASSERT_EQ(endless.surface.drawn.size(), each.surface.drawn.size()) << seed;
        for (std::size_t k = 0; k < each.surface.drawn.size(); ++k) {
            EXPECT_EQ(endless.surface.drawn[k].kind, each.surface.drawn[k].kind);
            EXPECT_EQ(endless.surface.drawn[k].x1, each.surface.drawn[k].x1);
            EXPECT_EQ(endless.surface.drawn[k].y2, each.surface.drawn[k].y2);
        }
        EXPECT_FALSE(endless.renderer.isStarted());
        EXPECT_EQ(endless.renderer.resume(), Renderer::kDone); // nothing more to resume
    }
}

TEST(DrivenRenderer, ARingOfAHundredCopiesIsAFewChecksAPassNotElevenHundredSwitches)
{
    // A ring of 100 turned copies yields 11 times a copy (1100 a pass); with
    // a turn that is not over, those are looks at the turn and no suspension.
    DesignRig rig;
    rig.loadRandomDesign();
    DesignState &s = rig.state;
    s.spirfunchoice = Variant::single(3);
    s.designtype = Variant::dbl(0);
    s.tilestyle = Variant::integer(0);
    s.mirror = Variant::integer(4);
    s.numofimages = Variant::dbl(100);
    s.usinglines = Variant::integer(1); // the copies joined by lines
    rig.renderer.setTurnSeconds(std::numeric_limits<double>::infinity());
    rig.drawSteps(20);
    EXPECT_GE(rig.yields(), 20 * 1100);
    EXPECT_EQ(rig.ctx().pacer.suspensions(), 0);
}

TEST(DrivenRenderer, APauseWaitsForTheHostAndAStartDropsTheDrawing)
{
    DesignRig rig;
    rig.loadScatterDesign();
    rig.renderer.options().skipPacing = true;
    rig.renderer.start(DesignRequest::loaded());
    EXPECT_EQ(rig.entries, 0); // nothing runs before the first resume
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(rig.renderer.resume(), 0);
    rig.renderer.setPaused(true);
    double wait = 0;
    for (int k = 0; k < 5 && wait == 0; ++k)
        wait = rig.renderer.resume();
    EXPECT_EQ(wait, Renderer::kPaused); // the timer stops until the host wakes it
    const double stepsAtPause = rig.state.IterationCounter;
    EXPECT_EQ(rig.renderer.resume(), Renderer::kPaused);
    EXPECT_EQ(rig.state.IterationCounter, stepsAtPause);
    EXPECT_TRUE(rig.renderer.paused());

    // A new design while one is paused: the old one's stack goes, a fresh
    // entry begins the next one.
    rig.renderer.setPaused(false);
    rig.loadRandomDesign();
    rig.renderer.start(DesignRequest::loaded());
    EXPECT_EQ(rig.entries, 1);
    rig.renderer.options().maxSteps = 10;
    rig.drive();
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
    rig.renderer.start(DesignRequest::loaded());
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
    EXPECT_FALSE(rig.renderer.isStarted());
}

TEST(DrivenRenderer, TheFlagsAreTheRequestsAndStayWhenTheDrawingEnds)
{
    struct Case
    {
        const char *what;
        DesignRequest request;
        bool recorded;
    } cases[] = {
        {"random", DesignRequest::random(), true},
        {"loaded", DesignRequest::loaded(), true},
        {"recalled", DesignRequest::recalled(), false},
        {"speed test", DesignRequest::speedTest(), false},
        {"cycling", DesignRequest::random().cycling(90), true},
    };
    for (const auto &c : cases) {
        DesignRig rig;
        rig.loadScatterDesign();
        rig.renderer.options().maxSteps = 5;
        rig.renderer.start(c.request);
        rig.drive();
        EXPECT_EQ(rig.records, c.recorded ? 1 : 0) << c.what;
        EXPECT_TRUE(rig.renderer.doingdesign()) << c.what; // ran to its (step limit's) end
        EXPECT_FALSE(rig.renderer.testingMachineSpeed()) << c.what; // the test is over
        EXPECT_EQ(rig.renderer.speedTestEnded(), c.request.testingMachineSpeed) << c.what;
        EXPECT_EQ(rig.renderer.autocycle(), c.request.autocycle) << c.what;
        EXPECT_EQ(rig.renderer.timeperdesign(), c.request.timeperdesign) << c.what;
        // The design again keeps the cycling and draws the parameters as they are.
        const DesignRequest again = rig.renderer.again();
        EXPECT_TRUE(again.fileloaded && !again.BackingUp && !again.testingMachineSpeed) << c.what;
        EXPECT_EQ(again.autocycle, c.request.autocycle) << c.what;
    }
}
