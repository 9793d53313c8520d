#include "design_rig.h"

#include "designs/basic_shapes.h"
#include "designs/copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Kind = RecordingSurface::Kind;
constexpr double kPi = 3.14159265358979323846;

struct Point
{
    double x, y;
};

// The corners of an outline drawn as a chain of lines: each line's start.
std::vector<Point> corners(const RecordingSurface &surface)
{
    std::vector<Point> out;
    for (const auto &p : surface.only(Kind::Line))
        out.push_back({p.x1, p.y1});
    return out;
}

// A rig ready for one pass at centre (xc, yc).
struct PassRig : DesignRig
{
    PassRig(double xc, double yc)
    {
        ctx().doingdesign = true;
        state.xcenter = Variant::dbl(xc);
        state.ycenter = Variant::dbl(yc);
        state.radius = Variant::dbl(80);
        state.numberofspiralcircles = Variant::single(1);
        state.BasicShape = Variant::single(0);
        state.AngleConstant = Variant::boolean(false);
        state.AspectLockedOn1 = Variant::boolean(false);
        ctx().locals.aspect = 1;
        ctx().locals.curvescale = 0.3;
    }
    bool pass(double mirror, double usinglines, double ox, double oy, int passNumber = 1, double images = 4)
    {
        state.mirror = Variant::single(float(mirror));
        state.usinglines = Variant::dbl(usinglines);
        state.numofimages = Variant::dbl(images);
        PassInput in;
        in.pass = passNumber;
        in.ox = ox;
        in.oy = oy;
        bool drawn = false;
        runOnFiber([&] { drawn = drawCopies(ctx(), in); }); // all amplitudes 0: strokes are dots on the copies
        return drawn;
    }
};

} // namespace

TEST(BasicShapes, CornersFollowSizeTurnAndHorizontalAspect)
{
    const double h = 100 * std::sin(2.0944); // 86.6
    struct Case
    {
        bool square;
        double aspect;
        std::vector<Point> expected;
    } cases[] = {
        {false, 1, {{100, 0}, {-50, h}, {-50, -h}}},
        {false, 2, {{200, 0}, {-100, h}, {-100, -h}}},
        {true, 1, {{100, 0}, {0, 100}, {-100, 0}, {0, -100}}},
        {true, -1, {{-100, 0}, {0, 100}, {100, 0}, {0, -100}}}, // mirrored left to right
    };
    for (const auto &c : cases) {
        RecordingSurface surface;
        if (c.square)
            DrawSquare(surface, 0, 0, 100, 0, 0, 0, c.aspect);
        else
            DrawTriangle(surface, 0, 0, 100, 0, 0, 0, c.aspect);
        const auto got = corners(surface);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k].x, c.expected[k].x, 0.02) << k;
            EXPECT_NEAR(got[k].y, c.expected[k].y, 0.02) << k;
        }
        // Closed: the last line ends on corner 0.
        const auto last = surface.drawn.back();
        EXPECT_EQ(last.x2, got[0].x);
        EXPECT_EQ(last.y2, got[0].y);
    }

    // Offsets and base point add; size 0 collapses onto the centre.
    RecordingSurface surface;
    DrawTriangle(surface, 10, 20, 0, 1.0, 300, 400, 1);
    for (const auto &p : surface.drawn) {
        EXPECT_EQ(p.x1, 310);
        EXPECT_EQ(p.y2, 420);
    }
}

TEST(BasicShapes, AspectWidensShapesButFlattensCircles)
{
    RecordingSurface surface;
    DrawTriangle(surface, 0, 0, 100, 0, 0, 0, 0.5);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto &p : corners(surface)) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_GT(maxY - minY, maxX - minX); // the triangle is taller than wide
    surface.circle(0, 0, 100, 0.5);
    const auto ellipse = surface.only(Kind::Ellipse).at(0);
    EXPECT_GT(ellipse.x2, ellipse.y2); // the circle is wider than tall
}

TEST(Copies, MirrorImagesByMirrorAndLines)
{
    struct Case
    {
        double mirror, usinglines;
        int pass;
        Kind kind;
        std::vector<Point> expected;
        int yields;
    } cases[] = {
        {1, 0, 1, Kind::Ellipse, {{600, 450}}, 0},
        {2, 0, 1, Kind::Ellipse, {{600, 450}, {400, 450}}, 0},               // left-right image
        {2, 1, 1, Kind::Line, {{600, 450}, {400, 350}}, 0},                  // through the centre
        {3, 0, 1, Kind::Ellipse, {{600, 450}, {400, 450}, {600, 350}, {400, 350}}, 0},
        {3, 2, 1, Kind::Line, {{600, 450}, {400, 350}, {600, 350}, {400, 450}}, 1},
        {2, 0, 2, Kind::Ellipse, {{400, 450}, {400, 450}}, 0},               // pass 2 moves copy 0 only
    };
    for (const auto &c : cases) {
        PassRig rig(500, 400);
        EXPECT_TRUE(rig.pass(c.mirror, c.usinglines, 100, 50, c.pass));
        const auto got = rig.surface.only(c.kind);
        ASSERT_EQ(got.size(), c.expected.size()) << c.mirror << " " << c.usinglines;
        EXPECT_EQ(rig.surface.drawn.size(), got.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].x1, c.expected[k].x) << c.mirror << " " << c.usinglines << " copy " << k;
            EXPECT_EQ(got[k].y1, c.expected[k].y) << c.mirror << " " << c.usinglines << " copy " << k;
            if (c.kind == Kind::Line) {
                EXPECT_EQ(got[k].x2, got[k].x1); // zero amplitudes: a stroke of zero length
            } else {
                EXPECT_EQ(got[k].x2, 80); // the stamp radius
            }
        }
        EXPECT_EQ(rig.yields(), c.yields);
    }
}

TEST(Copies, FourTurnedCopiesJoinedByLinesFormASquareOnItsCorner)
{
    PassRig rig(5000, 4000);
    EXPECT_TRUE(rig.pass(4, 1, 1000, 0));
    const Point expected[] = {{6000, 4000}, {5000, 5000}, {4000, 4000}, {5000, 3000}};
    const auto lines = rig.surface.only(Kind::Line);
    ASSERT_EQ(lines.size(), 4u);
    // Joins 0-1, 1-2, 2-3, then 3-0 closes the ring.
    const int from[] = {0, 1, 2, 3}, to[] = {1, 2, 3, 0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(lines[k].x1, expected[from[k]].x, 0.1) << k;
        EXPECT_NEAR(lines[k].y1, expected[from[k]].y, 0.1) << k;
        EXPECT_NEAR(lines[k].x2, expected[to[k]].x, 0.1) << k;
        EXPECT_NEAR(lines[k].y2, expected[to[k]].y, 0.1) << k;
    }
    EXPECT_EQ(rig.yields(), 4 * 11); // 10 before placing each copy, 1 after
}

TEST(Copies, FiveCopiesTwoTurnsApartFormAFivePointedStar)
{
    PassRig rig(5000, 4000);
    rig.state.numberofspiralcircles = Variant::single(2);
    EXPECT_TRUE(rig.pass(4, 1, 0, -1000, 1, 5));
    const auto lines = rig.surface.only(Kind::Line);
    ASSERT_EQ(lines.size(), 5u);
    std::set<std::pair<long, long>> vertices;
    for (const auto &l : lines) {
        // Every side spans 144 degrees of the circle: a chord of 2 R sin(72°).
        EXPECT_NEAR(std::hypot(l.x2 - l.x1, l.y2 - l.y1), 2000 * std::sin(0.4 * kPi), 0.5);
        vertices.insert({std::lround(l.x1), std::lround(l.y1)});
    }
    EXPECT_EQ(vertices.size(), 5u);
    EXPECT_NEAR(lines[4].x2, lines[0].x1, 1e-9); // closed
}

TEST(Copies, JoinKindsAndFarCopies)
{
    struct Case
    {
        double usinglines;
        Kind kind;
        std::size_t joins;
        int yields;
    } cases[] = {
        {2, Kind::Box, 4, 44},
        {3, Kind::FilledBox, 4, 44 + 4 * 200},
        {4, Kind::Line, 4, 44},
        {5, Kind::Line, 0, 44},
    };
    for (const auto &c : cases) {
        PassRig rig(5000, 4000);
        EXPECT_TRUE(rig.pass(4, c.usinglines, 1000, 0));
        EXPECT_EQ(rig.surface.only(c.kind).size(), c.joins) << c.usinglines;
        EXPECT_EQ(rig.surface.drawn.size(), c.joins) << c.usinglines;
        EXPECT_EQ(rig.yields(), c.yields) << c.usinglines;
    }

    // A copy past 40000 twips is kept but not joined to its predecessor; the
    // next copy inside joins back to it.
    PassRig far(20000, 4000);
    EXPECT_TRUE(far.pass(4, 1, -25000, 0)); // copies at x -5000, 20000, 45000, 20000
    auto lines = far.surface.only(Kind::Line);
    ASSERT_EQ(lines.size(), 3u); // 0-1, 2-3, 3-0; no 1-2
    EXPECT_NEAR(lines[1].x1, 45000, 5);
    EXPECT_NEAR(far.state.xpoints[2], 45000, 5);

    // When the last copy is out there the ring is not closed.
    PassRig openRing(20000, 4000);
    EXPECT_TRUE(openRing.pass(4, 1, 0, 25000)); // copies at y 29000, x -5000, y -21000, x 45000
    lines = openRing.surface.only(Kind::Line);
    ASSERT_EQ(lines.size(), 2u); // 0-1, 1-2
}

TEST(Copies, TurnedStampsByShapeAngleAndAspect)
{
    // AngleConstant: every triangle has the turn SetAngle, wherever it sits.
    PassRig rig(5000, 4000);
    rig.state.BasicShape = Variant::single(1);
    rig.state.AngleConstant = Variant::boolean(true);
    rig.state.SetAngle = Variant::dbl(0.5);
    rig.state.AspectLockedOn1 = Variant::boolean(true);
    rig.ctx().locals.aspect = 0.2;
    EXPECT_TRUE(rig.pass(4, 0, 1000, 0, 1, 3));
    EXPECT_EQ(rig.ctx().locals.aspect, 1); // locked for the pass and after
    const auto lines = rig.surface.only(Kind::Line);
    ASSERT_EQ(lines.size(), 9u);
    for (int k = 0; k < 3; ++k) {
        const double turn = k * 6.2832 / 3;
        const double cx = 5000 + 1000 * std::cos(turn), cy = 4000 + 1000 * std::sin(turn);
        // Corner 0 lies 80 twips from the copy in the direction SetAngle.
        EXPECT_NEAR(lines[3 * k].x1, cx + 80 * std::cos(0.5), 1e-6) << k;
        EXPECT_NEAR(lines[3 * k].y1, cy + 80 * std::sin(0.5), 1e-6) << k;
    }

    // Squares, unknown shapes, circles.
    struct Case
    {
        double shape;
        Kind kind;
        std::size_t count;
    } cases[] = {{2, Kind::Line, 12}, {3, Kind::Line, 0}, {0, Kind::Ellipse, 3}};
    for (const auto &c : cases) {
        PassRig r(5000, 4000);
        r.state.BasicShape = Variant::single(float(c.shape));
        EXPECT_TRUE(r.pass(4, 0, 1000, 0, 1, 3));
        EXPECT_EQ(r.surface.only(c.kind).size(), c.count) << c.shape;
        EXPECT_EQ(r.surface.drawn.size(), c.count) << c.shape;
    }
}

TEST(Copies, StartAngleOfTheRing)
{
    struct Case
    {
        double ox, oy;
        int pass;
        Point first;
    } cases[] = {
        {0, 1000, 1, {5000, 5000}},  // relx 0: just under π/2
        {-1000, 0, 1, {4000, 4000}}, // relx < 0: starts on the left
        {1000, 0, 2, {4000, 4000}},  // the reflected pass negates x
    };
    for (const auto &c : cases) {
        PassRig rig(5000, 4000);
        EXPECT_TRUE(rig.pass(4, 0, c.ox, c.oy, c.pass, 4));
        const auto first = rig.surface.only(Kind::Ellipse).at(0);
        EXPECT_NEAR(first.x1, c.first.x, 0.1) << c.ox << " " << c.oy;
        EXPECT_NEAR(first.y1, c.first.y, 0.1) << c.ox << " " << c.oy;
    }
}

TEST(Copies, SpiralOrbitGrowsFromTheCentre)
{
    PassRig rig(5000, 4000);
    rig.state.mirror = Variant::integer(4);
    rig.state.usinglines = Variant::dbl(1);
    rig.state.numofimages = Variant::dbl(4);
    PassInput in;
    in.ox = 1000;
    in.spiralOrbit = true;
    EXPECT_TRUE(drawCopies(rig.ctx(), in));
    const auto lines = rig.surface.only(Kind::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].x1, 5000); // the first join runs from the centre
    EXPECT_EQ(lines[0].y1, 4000);
    EXPECT_NEAR(std::hypot(rig.state.xpoints[3] - 5000, rig.state.ypoints[3] - 4000), 750, 1e-6);
}

TEST(Copies, StopDuringThePlacingYieldsDrawsNothingMore)
{
    PassRig rig(5000, 4000);
    rig.onYield = [&] {
        if (rig.yields() == 21) // at the ten placing yields of copy 1: one check
            rig.ctx().doingdesign = false;
    };
    EXPECT_FALSE(rig.pass(4, 0, 1000, 0, 1, 6));
    EXPECT_EQ(rig.surface.drawn.size(), 1u);
    EXPECT_EQ(rig.yields(), 21);

    // Copy 0 is the first check of every pass.
    PassRig stopped(5000, 4000);
    stopped.ctx().doingdesign = false;
    EXPECT_FALSE(stopped.pass(3, 0, 100, 50));
    EXPECT_TRUE(stopped.surface.drawn.empty());
    EXPECT_EQ(stopped.state.xpoints[0], 5100);
}

TEST(Copies, ADesignStoppedInAnyYieldOfAPassDrawsNothingAfterIt)
{
    // Mirror strokes after their yield, and filled-box joins after their first
    // hundred yields: the next question may be on the window by then.
    const struct
    {
        double mirror, usinglines, images;
    } cases[] = {{3, 1, 4}, {4, 3, 4}};
    for (const auto &c : cases) {
        PassRig rig(5000, 4000);
        std::size_t drawnAtStop = 0;
        rig.onYield = [&] {
            if (rig.ctx().doingdesign && rig.yields() >= (c.mirror == 3 ? 1 : 40)) {
                rig.ctx().doingdesign = false;
                drawnAtStop = rig.surface.drawn.size();
            }
        };
        rig.pass(c.mirror, c.usinglines, 1000, 300, 1, c.images);
        EXPECT_EQ(rig.surface.drawn.size(), drawnAtStop) << c.mirror;
    }
}

TEST(Copies, RingsAreLimitedToTheCopyLists)
{
    struct Case
    {
        double images;
        std::size_t circles;
    } cases[] = {{0, 0}, {-3, 0}, {2.5, 2}, {5000, 201}, {1e300, 201}, {std::nan(""), 0}};
    for (const auto &c : cases) {
        PassRig rig(5000, 4000);
        EXPECT_TRUE(rig.pass(4, 0, 1000, 0, 1, c.images));
        EXPECT_EQ(rig.surface.only(Kind::Ellipse).size(), c.circles) << c.images;
    }
    PassRig lines(5000, 4000);
    EXPECT_TRUE(lines.pass(4, 1, 1000, 0, 1, 5000));
    EXPECT_EQ(lines.surface.only(Kind::Line).size(), 200u); // joins 0-1 .. 199-200, never closed
}
