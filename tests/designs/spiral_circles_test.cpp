/*
 * Steps a drifting point around a centre and checks how its copies are drawn as circles or
 * strokes. A test sets the counter through the rig's step, which calls the drawing code directly;
 * a counter one past a multiple of 60 reseeds the generator and picks a new drift, and every step
 * adds the drift to the offset. Offsets and drift live in the context's locals and carry over from
 * step to step, so the order of the steps matters. Expected drifts come from a second generator
 * given the same seed.
 */
#include "design_rig.h"

#include "designs/spiral_circles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = RecordingSurface::Kind;

// A spiral-circle design with N = Int(3 * 10 + 30) = 60, seeded from 3000,
// one centre at (7000, 5000) in a 15000 by 11000 window.
struct SpiralRig : DesignRig
{
    // The centre is entered both in the list of centres and as the current centre. The locals
    // numofpasses and curvescale are filled in by hand because step runs without the renderer.
    explicit SpiralRig(double spirfunchoice = 6)
    {
        state.spirfunchoice = Variant::single(float(spirfunchoice));
        state.P[4] = Variant::single(10);
        state.P[7] = Variant::single(3000);
        state.P[11] = Variant::single(5);
        state.mirror = Variant::single(1);
        state.usinglines = Variant::integer(0);
        state.numofimages = Variant::dbl(5);
        state.numberofspiralcircles = Variant::single(1);
        state.BasicShape = Variant::single(0);
        state.radius = Variant::dbl(50);
        state.numofcenters = Variant::integer(1);
        state.xcenters[0] = 7000;
        state.ycenters[0] = 5000;
        state.xcenter = Variant::dbl(7000);
        state.ycenter = Variant::dbl(5000);
        ctx().doingdesign = true;
        ctx().locals.numofpasses = 1;
        ctx().locals.curvescale = 0.3;
    }
    void step(double iterationCounter)
    {
        state.IterationCounter = iterationCounter;
        drawSpiralCircleStep(ctx());
    }
};

// Draws 1 to 8 of the sequence seeded from `seed`.
std::vector<double> seeded(long long seed)
{
    // Slot 0 stays unused so that d[k] is the k-th draw, counted from 1 as in the tests.
    Random r;
    r.reseed(seed);
    std::vector<double> d(9);
    for (int k = 1; k <= 8; ++k)
        d[k] = r.next();
    return d;
}

} // namespace

TEST(SpiralCircles, ReseedsEveryNStepsAndTakesDrawsByReseedNumber)
{
    SpiralRig rig;
    const auto d = seeded(3000);
    const auto &L = rig.ctx().locals;
    struct Reseed
    {
        double counter;
        int firstDraw; // the k-th reseed skips 2k - 1 draws and takes 2k and 2k + 1
    } reseeds[] = {{1, 2}, {61, 4}, {121, 6}};
    // Reseeds fall where counter - 1 is a multiple of 60: at 1, 61 and 121. The second one skips
    // three draws and takes draws 4 and 5, leaving reseedcount at 4.
    for (double counter = 1; counter <= 130; ++counter) {
        rig.random.next(); // draws between reseeds change nothing
        const double dxBefore = L.offsetdx, xBefore = L.offsetx;
        rig.step(counter);
        bool reseeded = false;
        for (const auto &r : reseeds) {
            if (r.counter == counter) {
                reseeded = true;
                // A draw lies in [0, 1), so a drift lies between -15 and 15 a step; a draw of 0.75
                // gives 7.5.
                EXPECT_DOUBLE_EQ(L.offsetdx, (d[r.firstDraw] - 0.5) * 30) << counter;
                EXPECT_DOUBLE_EQ(L.offsetdy, (d[r.firstDraw + 1] - 0.5) * 30) << counter;
                EXPECT_EQ(L.reseedcount, r.firstDraw) << counter;
            }
        }
        if (!reseeded) {
            EXPECT_EQ(L.offsetdx, dxBefore) << counter;
        }
        EXPECT_DOUBLE_EQ(L.offsetx, xBefore + L.offsetdx); // the drift, every step
    }
    EXPECT_EQ(rig.surface.only(Kind::Ellipse).size(), 130u);
}

TEST(SpiralCircles, PointStandsStillUntilTheFirstReseed)
{
    SpiralRig rig;
    rig.step(5); // 4 is no multiple of 60
    EXPECT_EQ(rig.ctx().locals.offsetx, 0);
    const auto circle = rig.surface.only(Kind::Ellipse).at(0);
    EXPECT_EQ(circle.x1, 7000);
    EXPECT_EQ(circle.y1, 5000);
}

TEST(SpiralCircles, FunctionSevenMovesAlongOneAxis)
{
    SpiralRig rig(7);
    const auto d = seeded(3000);
    rig.step(1);
    // First reseed: draws 2 and 3 give the heading, draw 4 picks the axis.
    EXPECT_EQ(d[4] < 0.5, rig.ctx().locals.offsetdx == 0);
    EXPECT_EQ(d[4] >= 0.5, rig.ctx().locals.offsetdy == 0);
    for (double counter : {61.0, 121.0, 181.0}) {
        rig.step(counter);
        // Exactly one of the two drifts is zero after each later reseed, whichever axis was drawn.
        EXPECT_TRUE((rig.ctx().locals.offsetdx == 0) != (rig.ctx().locals.offsetdy == 0)) << counter;
    }
}

TEST(SpiralCircles, BounceTurnsBackOnlyAPointMovingOutward)
{
    // These count the sideways cases on each side of the rule, so the test cannot pass with seeds
    // that all drift the same way.
    int turned = 0, left = 0;
    for (long long seed = 1000; seed < 1030; ++seed) {
        const auto d = seeded(seed);
        const double dx = (d[2] - 0.5) * 30, dy = (d[3] - 0.5) * 30;
        struct Place
        {
            // The centre is (7000, 5000), so the first place is at x = 16000 in a window 15000
            // wide, and the second at y = -1, just above the top.
            double offsetx, offsety; // beyond the right edge, or beyond the top edge
            bool checkX;
        } places[] = {{9000, 0, true}, {0, -5001, false}};
        for (const auto &p : places) {
            SpiralRig rig;
            rig.state.P[7] = Variant::single(float(seed));
            rig.ctx().locals.offsetx = p.offsetx;
            rig.ctx().locals.offsety = p.offsety;
            rig.step(1);
            if (p.checkX) {
                // Past the right edge a drift to the right changes sign, while one to the left
                // already leads back and must stay. Turning it as well would hold the point
                // outside.
                EXPECT_EQ(rig.ctx().locals.offsetdx, dx > 0 ? -dx : dx) << seed;
                EXPECT_EQ(rig.ctx().locals.offsetdy, dy) << seed;
                (dx > 0 ? turned : left) += 1;
            } else {
                // At the top the signs are the other way round: a negative dy leads outward. The
                // drift along the other axis is untouched in both places.
                EXPECT_EQ(rig.ctx().locals.offsetdy, dy < 0 ? -dy : dy) << seed;
                EXPECT_EQ(rig.ctx().locals.offsetdx, dx) << seed;
            }
        }
    }
    EXPECT_GT(turned, 0);
    EXPECT_GT(left, 0);
}

TEST(SpiralCircles, StrokesJitterByCopyAndSpiralsStartAtTheCentre)
{
    // With curvevalue 0, copy 0's stroke runs from a point moved sideways to
    // a point moved up or down; copy 1's from a point moved both ways to the
    // copy itself.
    SpiralRig rig;
    rig.state.mirror = Variant::single(2);
    rig.state.usinglines = Variant::dbl(1);
    rig.ctx().locals.offsetx = 300;
    rig.ctx().locals.offsety = 200;
    rig.step(5);
    auto lines = rig.surface.only(Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    // Copy 0 lies at (7300, 5200) and copy 1, half a turn on, at (6700, 4800). Only coordinates
    // that no jitter touches are compared exactly; the start of stroke 0 may be up to 8 off in x.
    EXPECT_EQ(lines[0].y1, 5200);
    EXPECT_EQ(lines[0].x2, 7300);
    EXPECT_LE(std::fabs(lines[0].x1 - 7300), 8);
    EXPECT_EQ(lines[1].x2, 6700);
    EXPECT_EQ(lines[1].y2, 4800);

    // Function 8: the ring is a spiral whose first join leaves the centre.
    SpiralRig spiral(8);
    spiral.state.mirror = Variant::integer(4);
    spiral.state.usinglines = Variant::dbl(1);
    spiral.ctx().locals.offsetx = 1000;
    spiral.step(5);
    lines = spiral.surface.only(Kind::Line);
    // With mirror 4 the spiral gives five strokes, the first of them running out from the centre.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].x1, 7000);
    EXPECT_EQ(lines[0].y1, 5000);
}

TEST(SpiralCircles, ReflectedPassNegatesTheOffset)
{
    SpiralRig rig;
    rig.state.mirror = Variant::integer(4);
    rig.state.numofimages = Variant::dbl(1);
    rig.ctx().locals.numofpasses = 2;
    rig.ctx().locals.offsetx = 400;
    rig.ctx().locals.offsety = 100;
    rig.step(5);
    const auto circles = rig.surface.only(Kind::Ellipse);
    ASSERT_EQ(circles.size(), 2u);
    // The first pass puts the point at 7000 + 400. The second changes the sign of the x offset
    // alone, giving 6600, and keeps y at 5000 + 100.
    EXPECT_NEAR(circles[0].x1, 7400, 1e-6);
    EXPECT_NEAR(circles[1].x1, 6600, 0.1);
    EXPECT_NEAR(circles[1].y1, 5100, 0.1);
}
