#include "design_rig.h"

#include "designs/curve_designs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

void curveDesign(DesignState &s, double spirfunchoice)
{
    s.spirfunchoice = Variant::single(float(spirfunchoice));
    s.designtype = Variant::dbl(0);
    s.P[3] = Variant::single(100);
    s.P[4] = s.P[5] = Variant::single(10);
    s.P[6] = Variant::dbl(50);
    s.P[7] = Variant::single(2000);
    s.P[8] = Variant::single(10);
    s.P[12] = Variant::dbl(100);
    s.P[13] = Variant::dbl(500);
    s.P[14] = Variant::dbl(300);
    s.P[15] = Variant::dbl(5);
    s.radiusconstant = Variant::boolean(true);
}

} // namespace

TEST(CurveDesigns, CurveFunctionsGiveTheirValues)
{
    const double nearPole = (kPi / 2 - 0.0005) * 10; // tan is about 2000 there
    struct Case
    {
        // Function 1 stops at 100000 but function 0 doesn't: it divides by the sine of i itself,
        // 2000 / 0.01 = 200000. For function 4, i / 5 = pi/2 puts the wobble at its full 300, so
        // the value is 2300.
        double f, i, expected;
    } cases[] = {
        {2, 5 * kPi, 2000},                                         // 2000 * sin(π/2)
        {1, 2.5 * kPi, 2000},                                       // 2000 * tan(π/4)
        {1, nearPole, 100000},                                      // capped
        {4, 2.5 * kPi, 2000 + 300 * std::sin(0.5 * kPi)},           // uncapped tangent plus the wobble
        {5, 2.5 * kPi, 1000},                                       // 2000 * sin²(π/4)
        {0, std::asin(0.01), 200000},                               // 2000 / 0.01
        {9, 1, -7},                                                 // unknown: v keeps its value
    };
    for (const auto &c : cases) {
        DesignRig rig;
        curveDesign(rig.state, c.f);
        // No function in the table gives -7, so an unknown one shows by leaving it there.
        rig.ctx().locals.curvevalue = -7;
        rig.state.i = c.i;
        curveValueStep(rig.ctx());
        EXPECT_NEAR(rig.ctx().locals.curvevalue, c.expected, std::fabs(c.expected) * 1e-9) << c.f;
    }

    // Function 3 takes one random number per step: the same i gives two values.
    DesignRig rig;
    curveDesign(rig.state, 3);
    rig.state.i = 42;
    curveValueStep(rig.ctx());
    const double first = rig.ctx().locals.curvevalue;
    curveValueStep(rig.ctx());
    EXPECT_NE(rig.ctx().locals.curvevalue, first);
    // The value is i plus a random part from 0 up to, but not including, P[13] = 500.
    EXPECT_GE(first, 42);
    EXPECT_LT(first, 542);
}

TEST(CurveDesigns, StepsBeyond12000TwipsOfScaledCurveAreNotDrawn)
{
    // The limit is on the size of curvescale * curvevalue, whatever its sign: 0.3 * 39999 =
    // 11999.7 is drawn. A tangent at its cap gives 0.3 * 0.41 * 100000 = 12300 and is skipped, but
    // with 0.39 it gives 11700 and is drawn.
    struct Case
    {
        double p9, f, v;
        bool drawn;
    } cases[] = {
        {1, 2, 39999, true},
        {1, 2, -40001, false},  // 0.3 * 40001 > 12000
        {0.41, 1, 100000, false}, // every capped tangent goes once P(9) > 0.4
        {0.39, 1, 100000, true},
        {0, 0, 1e12, true},     // curvescale 0: always drawn
        {1, 6, 1e9, true},      // spiral-circle families are not limited
    };
    for (const auto &c : cases) {
        DesignRig rig;
        curveDesign(rig.state, c.f);
        rig.ctx().locals.curvescale = 0.3 * c.p9;
        rig.ctx().locals.curvevalue = c.v;
        drawFlagAndRadius(rig.ctx());
        EXPECT_EQ(rig.ctx().locals.drawthisstep, c.drawn) << c.p9 << " " << c.v;
    }
}

TEST(CurveDesigns, VaryingRadiusSwingsBetweenZeroAnd160)
{
    DesignRig rig;
    curveDesign(rig.state, 2);
    rig.state.P[12] = Variant::dbl(100);
    rig.state.P[6] = Variant::dbl(50); // |60 + 100 sin|
    rig.state.radiusconstant = Variant::boolean(false);
    double lowest = 1e9, highest = -1e9;
    // i / 50 covers more than two turns of the sine. 60 + 100 sin runs from -40 to 160, and the
    // absolute value folds the negative part up, so the lowest is 0. Steps of 0.37 change the
    // radius by less than 0.75, fine enough to land within 1 of it.
    for (double i = 0; i < 700; i += 0.37) {
        rig.state.i = i;
        drawFlagAndRadius(rig.ctx());
        lowest = std::min(lowest, rig.state.radius.toDouble());
        highest = std::max(highest, rig.state.radius.toDouble());
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LT(lowest, 1);
    EXPECT_NEAR(highest, 160, 0.01);

    // A spiral-circle design keeps its radius.
    curveDesign(rig.state, 8);
    rig.state.radiusconstant = Variant::boolean(false);
    rig.state.radius = Variant::dbl(33);
    drawFlagAndRadius(rig.ctx());
    EXPECT_EQ(rig.state.radius.toDouble(), 33);
}

TEST(CurveDesigns, StopDuringPacingOfThirdCentreDrawsNothingMoreOfTheStep)
{
    DesignRig rig;
    DesignState &s = rig.state;
    curveDesign(s, 2);
    s.mirror = Variant::single(1);
    s.usinglines = Variant::integer(0);
    s.radius = Variant::dbl(80);
    s.numofcenters = Variant::single(5);
    for (int k = 0; k < 5; ++k)
        s.xcenters[k] = 1000.0 * (k + 1), s.ycenters[k] = 500;
    rig.ctx().pacer.setDelaytime(Variant::dbl(2)); // two yields per pass: the delay's first, the pass's
    rig.ctx().doingdesign = true;
    rig.ctx().locals.numofpasses = 1;
    rig.ctx().locals.curvevalue = 100;
    rig.ctx().locals.drawthisstep = true;
    s.i = 0; // the point sits at (+100, 0) from each centre
    rig.onYield = [&] {
        if (rig.yields() == 5) // the first pacing yield of the third centre
            rig.ctx().doingdesign = false;
    };
    rig.runOnFiber([&] { drawCurveDesign(rig.ctx()); });
    const auto circles = rig.surface.only(RecordingSurface::Kind::Ellipse);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[1].x1, 2100);
    EXPECT_EQ(s.xcenter.toDouble(), 3000); // the third centre was taken
    EXPECT_EQ(s.xpoints[0], 3100);         // and its copy 0 computed
    EXPECT_EQ(rig.yields(), 6);            // the delay's sleep is left, the pass's yield stays
}
