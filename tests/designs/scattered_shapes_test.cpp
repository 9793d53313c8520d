/*
 * Draws scattered shapes straight onto a recording surface and checks their kind, size, pen width
 * and colour, with no renderer loop in between. The rig's constructor loads a fixed design, a test
 * may then overwrite single parameters, and only after that does it draw, since the parameters are
 * read while drawing. Each drawn shape leaves records in the surface's list, which the tests
 * compare with the parameters or with scatteredColour called again for the same point.
 */
#include "design_rig.h"

#include "designs/scattered_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = RecordingSurface::Kind;

struct ScatterRig : DesignRig
{
    // The shapes are drawn without the renderer, so doingdesign is set here by hand. P(10) = 2.5
    // lets the kind of shape vary and P(11) = 20 gives rings of colour; tests that need another
    // rule overwrite these two.
    ScatterRig()
    {
        auto &P = state.P;
        for (int k = 0; k < 3; ++k)
            P[k] = Variant::dbl(3 + k);
        P[3] = Variant::single(500);
        P[4] = Variant::single(40);
        P[6] = Variant::dbl(250);
        P[8] = Variant::single(30);
        P[10] = Variant::single(2.5f);
        P[11] = Variant::single(20);
        P[13] = Variant::dbl(700);
        P[14] = Variant::dbl(3000);
        state.designtype = Variant::dbl(1);
        ctx().doingdesign = true;
    }
    void shapes(int n)
    {
        for (int k = 0; k < n; ++k)
            drawScatteredShape(ctx());
    }
};

} // namespace

TEST(ScatteredShapes, KindIsRandomOrFixedByRadiusPeriod)
{
    struct Case
    {
        double p10, p3;
        // A triangle is recorded as three strokes, so 60 of them count as 180 lines.
        std::size_t discs, boxes, lines; // over 60 shapes
    } cases[] = {
        {1.5, 100, 60, 0, 0},
        {1.5, 500, 0, 60, 0},
        {1.5, 900, 0, 0, 180},
    };
    for (const auto &c : cases) {
        ScatterRig rig;
        rig.state.P[10] = Variant::single(float(c.p10));
        rig.state.P[3] = Variant::single(float(c.p3));
        rig.shapes(60);
        EXPECT_EQ(rig.surface.count(Kind::Ellipse), c.discs) << c.p3;
        EXPECT_EQ(rig.surface.count(Kind::FilledBox), c.boxes) << c.p3;
        EXPECT_EQ(rig.surface.count(Kind::Line), c.lines) << c.p3;
        EXPECT_EQ(rig.yields(), 60); // one pacing yield per shape without a delay
    }
    ScatterRig rig; // P(10) = 2.5: the kind varies
    rig.shapes(60);
    EXPECT_GT(rig.surface.count(Kind::Ellipse), 0u);
    EXPECT_GT(rig.surface.count(Kind::FilledBox), 0u);
    EXPECT_GT(rig.surface.count(Kind::Line), 0u);
}

TEST(ScatteredShapes, ShapesGrowRightAndDownWithinASixthOfWobbleAmplitude)
{
    ScatterRig rig;
    rig.shapes(300);
    for (const auto &p : rig.surface.drawn) {
        if (p.kind == Kind::Ellipse) {
            // P(14) is 3000 in this rig, and 3000 / 6 = 500.
            EXPECT_LT(p.x2, 500); // radius below P(14) / 6
            EXPECT_EQ(p.x2, std::floor(p.x2));
        } else if (p.kind == Kind::FilledBox) {
            EXPECT_GE(p.x2, p.x1);
            EXPECT_LT(p.x2 - p.x1, 500);
            EXPECT_GE(p.y2, p.y1);
        }
        EXPECT_EQ(p.x1, std::floor(p.x1));
        EXPECT_GE(p.x1, 0);
        EXPECT_LT(p.y1, rig.surface.scaleHeight() + 500);
    }
}

TEST(ScatteredShapes, PenWidthIsAHundredthOfRadiusBaseRoundedHalfToEven)
{
    // 250 / 100 = 2.5 goes down to 2 and 350 / 100 = 3.5 goes up to 4, each to the even neighbour.
    // 50 / 100 = 0.5 would round to 0 but the pen stays at least 1, and 1e12 stops at 32767.
    struct Case
    {
        double p6;
        int width;
    } cases[] = {{50, 1}, {250, 2}, {350, 4}, {3000, 30}, {1e12, 32767}, {std::nan(""), 1}};
    for (const auto &c : cases) {
        ScatterRig rig;
        rig.state.P[6] = Variant::dbl(c.p6);
        rig.shapes(1);
        EXPECT_EQ(rig.surface.drawWidth, c.width) << c.p6;
    }
}

TEST(ScatteredShapes, ColourDependsOnlyOnWhereTheShapeLies)
{
    ScatterRig rig;
    const double w = rig.surface.scaleWidth(), h = rig.surface.scaleHeight();
    // Every shape is drawn solid in the colour of its middle.
    rig.shapes(200);
    for (const auto &p : rig.surface.drawn) {
        EXPECT_EQ(p.fore, p.fill);
        EXPECT_EQ(p.fillStyle, 0);
        if (p.kind == Kind::Ellipse) {
            EXPECT_EQ(p.fore, scatteredColour(rig.ctx(), p.x1, p.y1));
        } else if (p.kind == Kind::FilledBox) {
            // A box is recorded by two opposite corners, so its middle is their mean, while a
            // disc's x1 and y1 are already its middle.
            EXPECT_EQ(p.fore, scatteredColour(rig.ctx(), (p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2));
        }
    }

    // Rings: equal distance from the middle, equal colour.
    EXPECT_EQ(scatteredColour(rig.ctx(), w / 2 + 3000, h / 2), scatteredColour(rig.ctx(), w / 2, h / 2 - 3000));
    EXPECT_NE(scatteredColour(rig.ctx(), w / 2 + 3000, h / 2), scatteredColour(rig.ctx(), w / 2 + 1500, h / 2));

    // Straight bands from P(11) = 33: constant along P(8) cx + P(11) cy = c.
    rig.state.P[11] = Variant::single(33);
    // The move keeps the sum: 30 * 1320 - 33 * 1200 = 0. The next check goes 300 down, which adds
    // 33 * 300 = 9900 and reaches another colour.
    EXPECT_EQ(scatteredColour(rig.ctx(), 1000, 2000), scatteredColour(rig.ctx(), 1000 + 33 * 40, 2000 - 30 * 40));
    EXPECT_NE(scatteredColour(rig.ctx(), 1000, 2000), scatteredColour(rig.ctx(), 1000, 2300));

    // Wavy bands from P(11) = 66: the same line is no longer one colour.
    rig.state.P[11] = Variant::single(66);
    EXPECT_NE(scatteredColour(rig.ctx(), 1000, 2000), scatteredColour(rig.ctx(), 1000 + 66 * 40, 2000 - 30 * 40));
    // P(13) is 700, so a shift of 2 pi * 700 along x is one whole wave and brings the colour back.
    EXPECT_EQ(scatteredColour(rig.ctx(), 1000, 2000), scatteredColour(rig.ctx(), 1000 + 2 * 3.14159265358979 * 700, 2000));
}
