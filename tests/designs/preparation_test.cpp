#include "design_rig.h"

#include "designs/preparation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A plain untiled curve design, as a loaded file would leave it.
void plainDesign(DesignRig &rig)
{
    DesignState &s = rig.state;
    s.P[0] = Variant::dbl(5.2);
    s.P[1] = Variant::dbl(40);
    s.P[2] = Variant::dbl(40);
    s.P[7] = Variant::single(2000);
    s.P[9] = Variant::integer(1);
    s.steps = Variant::dbl(0.1);
    s.spirfunchoice = Variant::single(2);
    s.designtype = Variant::dbl(0);
    s.mirror = Variant::single(1);
    s.numofimages = Variant::dbl(6);
    s.tilestyle = Variant::integer(0);
    s.numofcenters = Variant::integer(1);
    s.xcenter = Variant::single(7000);
    s.ycenter = Variant::single(5000);
    s.redoffset = Variant::integer(100);
    s.greenoffset = Variant::integer(50);
    s.blueoffset = Variant::integer(200);
    s.backred = Variant::single(10);
    s.backgreen = Variant::single(20);
    s.backblue = Variant::single(30);
    rig.ctx().request = DesignRequest::loaded();
}

} // namespace

TEST(Preparation, SecondColourIsScaledOffsetForOddPeriodAndBackgroundForEven)
{
    struct Case
    {
        double p0;
        double red2, green2, blue2;
    } cases[] = {
        {5.2, 128, 64, 256}, // Int(100 * 1.28), Int(50 * 1.28), Int(200 * 1.28)
        {4.7, 10, 20, 30},   // Int 4 is even: the background
        {0.1, 10, 20, 30},   // Int 0 is even too
    };
    for (const auto &c : cases) {
        DesignRig rig;
        plainDesign(rig);
        rig.state.P[0] = Variant::dbl(c.p0);
        prepareDesign(rig.ctx());
        EXPECT_EQ(rig.state.red2, c.red2) << c.p0;
        EXPECT_EQ(rig.state.green2, c.green2) << c.p0;
        EXPECT_EQ(rig.state.blue2, c.blue2) << c.p0;
    }
}

TEST(Preparation, TileStylesFillTheirCentreLists)
{
    DesignRig rig(1, 15000, 12000);
    DesignState &s = rig.state;
    const double w = 15000, h = 12000;

    // Style 2 with the smallest periods: a 4 by 4 grid a whole window apart,
    // one centre inside the window.
    plainDesign(rig);
    s.tilestyle = Variant::single(2);
    s.P[1] = Variant::dbl(0.1);
    s.P[2] = Variant::dbl(0.1);
    prepareDesign(rig.ctx());
    EXPECT_EQ(s.numofcenters.toDouble(), 16);
    int inside = 0;
    for (int k = 0; k < 16; ++k)
        inside += s.xcenters[k] >= 0 && s.xcenters[k] <= w && s.ycenters[k] >= 0 && s.ycenters[k] <= h;
    EXPECT_EQ(inside, 1);
    EXPECT_DOUBLE_EQ(s.xcenters[0], -0.5 * w);
    EXPECT_DOUBLE_EQ(s.ycenters[1], 0.5 * h); // column by column: entry 1 is row 1
    EXPECT_DOUBLE_EQ(s.xcenters[15], 2.5 * w);

    // Style 3 with 5 centres: entries 0 to 5, the sixth next to the first.
    plainDesign(rig);
    s.tilestyle = Variant::single(3);
    s.numofcenters = Variant::single(5);
    s.startx = Variant::single(5000);
    s.xcenters[6] = -1;
    prepareDesign(rig.ctx());
    EXPECT_EQ(s.numofcenters.toDouble(), 5);
    EXPECT_DOUBLE_EQ(s.xcenters[0], 2000 + w / 2);
    EXPECT_NEAR(s.xcenters[5], s.xcenters[0], 1e-3);
    EXPECT_NEAR(s.ycenters[5], s.ycenters[0], 2.0);
    EXPECT_EQ(s.xcenters[6], -1);

    // Style 4: always 56 centres, the first column half a column left of the
    // window, even columns lowered by a tenth of the height.
    plainDesign(rig);
    s.tilestyle = Variant::single(4);
    prepareDesign(rig.ctx());
    EXPECT_TRUE(s.numofcenters.identical(Variant::integer(56)));
    EXPECT_DOUBLE_EQ(s.xcenters[0], -w / 12);
    EXPECT_DOUBLE_EQ(s.ycenters[0], -h / 10 + h / 10);
    EXPECT_DOUBLE_EQ(s.ycenters[7], -h / 10); // column 1, row 0
    EXPECT_DOUBLE_EQ(s.xcenters[55], w * 6.5 / 6);

    // Style 1: a line from startx above the window towards endx below it.
    plainDesign(rig);
    s.tilestyle = Variant::single(1);
    s.numofcenters = Variant::single(4);
    s.startx = Variant::single(3000);
    prepareDesign(rig.ctx());
    EXPECT_EQ(s.endx, w - 3000); // derived for a loaded design
    EXPECT_DOUBLE_EQ(s.xcenters[0], 3000);
    EXPECT_DOUBLE_EQ(s.ycenters[0], -0.1 * h);
    EXPECT_DOUBLE_EQ(s.xcenters[2], 3000 + (w - 6000) * 0.5);
    EXPECT_DOUBLE_EQ(s.ycenters[3], -0.1 * h + 1.2 * h * 0.75);

    // Style 5: a wave of amplitude Int(startx * P(9) * 0.2).
    plainDesign(rig);
    s.tilestyle = Variant::single(5);
    s.numofcenters = Variant::single(8);
    s.sineperiod = Variant::single(4);
    s.startx = Variant::single(5000);
    prepareDesign(rig.ctx());
    EXPECT_DOUBLE_EQ(s.xcenters[0], -0.15 * w);
    EXPECT_DOUBLE_EQ(s.ycenters[0], h / 2);
    EXPECT_NEAR(s.ycenters[1], h / 2 - 1000, 0.01); // a quarter period: the full amplitude
}

TEST(Preparation, DelayReflectionAndPassesFollowTheTiling)
{
    struct Case
    {
        double tilestyle, mirror, steps;
        bool reflection;
        double delaytime, delaytimeadjusted, passes;
    } cases[] = {
        {0, 4, 0.1, true, 10, 60, 2},  // six copies of 10 yields each, reflected
        {0, 3, 0.1, true, 10, 10, 1},  // no reflection without the ring
        {1, 4, 0.1, true, 10, 60, 1},  // tiled: no reflection, delay kept
        {2, 4, 0.1, false, 0, 0, 1},   // tile styles above 1 clear the delay
        {0, 1, 0.005, false, 0, 0, 1}, // so do tiny steps
    };
    for (const auto &c : cases) {
        DesignRig rig;
        DesignState &s = rig.state;
        plainDesign(rig);
        s.tilestyle = Variant::single(float(c.tilestyle));
        s.numofcenters = Variant::single(3);
        s.mirror = Variant::single(float(c.mirror));
        s.steps = Variant::dbl(c.steps);
        s.doreflection = Variant::boolean(c.reflection);
        rig.ctx().pacer.setDelaytime(Variant::dbl(10));
        prepareDesign(rig.ctx());
        EXPECT_EQ(rig.ctx().pacer.delaytime().toDouble(), c.delaytime) << c.tilestyle << " " << c.mirror;
        EXPECT_EQ(rig.ctx().pacer.delaytimeadjusted().toDouble(), c.delaytimeadjusted) << c.tilestyle << " " << c.mirror;
        EXPECT_EQ(rig.ctx().locals.numofpasses, c.passes) << c.tilestyle << " " << c.mirror;
    }
}

TEST(Preparation, BackgroundIsRoundedHalfToEvenClearedAndYieldedOnce)
{
    DesignRig rig;
    plainDesign(rig);
    rig.state.backred = Variant::single(254.5f);
    rig.state.backgreen = Variant::single(253.5f);
    rig.state.backblue = Variant::single(300);
    rig.surface.fillStyle = 0;
    prepareDesign(rig.ctx());
    ASSERT_EQ(rig.surface.drawn.size(), 1u);
    EXPECT_EQ(rig.surface.drawn[0].kind, RecordingSurface::Kind::Clear);
    EXPECT_EQ(rig.surface.drawn[0].back, (Rgb{254, 254, 255}));
    EXPECT_EQ(rig.surface.fillStyle, 1);
    EXPECT_EQ(rig.yields(), 1);
}

TEST(Preparation, LoadedAndRecalledDesignsGetTheirCentres)
{
    // A loaded untiled design starts at its own centre.
    DesignRig rig;
    DesignState &s = rig.state;
    plainDesign(rig);
    s.xcenters[0] = 123;
    prepareDesign(rig.ctx());
    EXPECT_EQ(s.xcenters[0], 7000);
    EXPECT_EQ(s.ycenters[0], 5000);
    EXPECT_FALSE(rig.ctx().request.fileloaded);

    // A loaded file without a centre gets a random one near the middle, and
    // an empty centre count becomes 1.
    plainDesign(rig);
    s.xcenter = Variant::single(0);
    s.numofcenters = Variant::integer(0);
    prepareDesign(rig.ctx());
    EXPECT_NEAR(s.xcenters[0], 7500, 1000);
    EXPECT_NEAR(s.ycenters[0], 5500, 1000);
    EXPECT_TRUE(s.numofcenters.identical(Variant::integer(1)));

    // A centre at the very edge is drawn once more, even in a tiny window
    // where the new one is again too close.
    DesignRig tiny(4, 1500, 1500);
    plainDesign(tiny);
    tiny.state.xcenter = Variant::single(50);
    prepareDesign(tiny.ctx());
    EXPECT_NE(tiny.state.xcenters[0], 50);
    EXPECT_NEAR(tiny.state.xcenters[0], 750, 1000);
}

TEST(Preparation, RecordsNewDesignsOnlyOutsideTheTestAndTheHistory)
{
    struct Case
    {
        bool testing, backingUp;
        int records;
        bool backingUpAfter;
        bool testStart;
    } cases[] = {
        {false, false, 1, false, false},
        {false, true, 0, false, false},
        {true, true, 0, true, true}, // the speed test leaves BackingUp alone
    };
    for (const auto &c : cases) {
        DesignRig rig;
        plainDesign(rig);
        rig.ctx().request.testingMachineSpeed = c.testing;
        rig.ctx().request.BackingUp = c.backingUp;
        rig.clock.set(77);
        prepareDesign(rig.ctx());
        EXPECT_EQ(rig.records, c.records);
        EXPECT_EQ(rig.ctx().request.BackingUp, c.backingUpAfter);
        EXPECT_EQ(rig.ctx().locals.teststarttime, c.testStart ? 77 : 0);
    }
}

TEST(Preparation, RandomFamiliesReseedFromSpiralAmplitudeAndSpiralsGetFiveCopies)
{
    auto firstDrawAfter = [](double spirfunchoice, double designtype, double &numofimages) {
        DesignRig rig(static_cast<std::uint64_t>(spirfunchoice * 10 + designtype + 1));
        plainDesign(rig);
        rig.state.spirfunchoice = Variant::single(float(spirfunchoice));
        rig.state.designtype = Variant::dbl(designtype);
        rig.state.numofimages = Variant::dbl(2);
        prepareDesign(rig.ctx());
        numofimages = rig.state.numofimages.toDouble();
        return rig.random.next();
    };
    Random seeded;
    seeded.reseed(2000);
    const double expected = seeded.next();
    double images = 0;
    EXPECT_EQ(firstDrawAfter(8, 0, images), expected);
    EXPECT_EQ(images, 5);
    EXPECT_EQ(firstDrawAfter(6, 0, images), expected);
    EXPECT_EQ(images, 2);
    EXPECT_EQ(firstDrawAfter(2, 1, images), expected);
    EXPECT_NE(firstDrawAfter(2, 0, images), expected); // curve designs are not reseeded
}
