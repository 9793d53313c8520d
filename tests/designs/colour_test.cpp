/*
 * Runs the per-step colour and aspect code on a DesignRig and compares the results with values
 * worked out by hand. waveDesign gives a known design, the tests change the fields they are about,
 * and colourAt runs one step and reads the colour back from the surface. A rig's locals live on
 * from step to step: the drift test relies on that, and the table tests take a fresh rig for each
 * case so that nothing carries over.
 */
#include "design_rig.h"

#include "designs/colour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Scheme 1 waves of 128 +- 126 with periods 10, no phase, no drift.
void waveDesign(DesignState &s)
{
    s.colorstyle = Variant::dbl(1);
    for (int k = 0; k < 3; ++k)
        s.P[k] = Variant::dbl(10);
    s.redoffset = s.greenoffset = s.blueoffset = Variant::integer(128);
    s.redampl = s.greenampl = s.blueampl = Variant::integer(126);
    s.redphaseshift = s.greenphaseshift = s.bluephaseshift = Variant::dbl(0);
    s.shiftingcolor = Variant::boolean(false);
    s.aspectconstant = Variant::boolean(true);
}

Rgb colourAt(DesignRig &rig, double i)
{
    rig.state.i = i;
    stepColour(rig.ctx());
    return rig.surface.foreColor;
}

} // namespace

TEST(StepColour, SchemesGiveTheirChannelValues)
{
    struct Case
    {
        const char *what;
        std::function<void(DesignState &, RendererLocals &)> setup;
        double i;
        Rgb expected;
    } cases[] = {
        {"waves at the crest", [](DesignState &, RendererLocals &) {}, 5 * kPi, {254, 254, 254}},
        {"waves in the trough", [](DesignState &, RendererLocals &) {}, 15 * kPi, {2, 2, 2}},
        {"sharp bands: blue moves ten times as far",
         [](DesignState &s, RendererLocals &) {
             // Where the sine is 1, red and green move by a tenth of the amplitude, 128 + 10 =
             // 138, and blue by all of it, 128 + 100 = 228.
             s.colorstyle = Variant::dbl(2);
             s.redampl = s.greenampl = s.blueampl = Variant::integer(100);
         },
         5 * kPi, {138, 138, 228}},
        {"sharp bands near a zero of the sine run out to the clamp",
         [](DesignState &s, RendererLocals &) {
             // The move grows as the sine nears 0 and takes its sign, so red runs up to 255 and
             // green down to 0. Blue has no phase and stands at the crest, 128 + 126 = 254.
             s.colorstyle = Variant::dbl(2);
             s.redphaseshift = Variant::dbl(-kPi / 2 + 0.0001); // sine just above 0
             s.greenphaseshift = Variant::dbl(-kPi / 2 - 0.0001); // just below 0
         },
         5 * kPi, {255, 0, 254}},
        {"blend with the second colour equal to the offset stays put",
         [](DesignState &s, RendererLocals &L) {
             // At sine 1 the expected channel is the offset plus (offset - second colour): green
             // 128 + 128 = 256 is clamped to 255, and blue is 128 - 127 = 1.
             s.colorstyle = Variant::integer(3);
             s.red2 = 128;
             s.green2 = 0;
             s.blue2 = 255;
             L.blendperiod = 1;
         },
         kPi / 2, {128, 255, 1}},
        {"settling blend late in a long design reaches the second colour",
         [](DesignState &s, RendererLocals &) {
             s.colorstyle = Variant::dbl(4);
             s.red2 = 40;
             s.green2 = 200;
             s.blue2 = 90;
         },
         3.0e6, {40, 200, 90}},
        {"an unknown scheme keeps the last colour",
         [](DesignState &s, RendererLocals &L) {
             s.colorstyle = Variant::dbl(7);
             L.red = 12, L.green = 34, L.blue = 56;
         },
         1, {12, 34, 56}},
        {"a zero period keeps the last colour instead of NaN",
         [](DesignState &s, RendererLocals &L) {
             // Green and blue have sine -1 through their phase, 128 - 126 = 2, which shows that a
             // NaN in red doesn't hold back the other channels.
             s.P[0] = Variant::dbl(0); // i / 0 at i = 0 is NaN
             s.greenphaseshift = s.bluephaseshift = Variant::dbl(-kPi / 2);
             L.red = 77;
         },
         0, {77, 2, 2}},
    };
    for (const auto &c : cases) {
        DesignRig rig;
        waveDesign(rig.state);
        c.setup(rig.state, rig.ctx().locals);
        EXPECT_EQ(colourAt(rig, c.i), c.expected) << c.what;
    }
}

TEST(StepColour, ClampsBeforeRoundingHalvesToEven)
{
    struct Case
    {
        double offset;
        int expected;
    } cases[] = {{300, 255}, {-20, 0}, {255.5, 255}, {254.5, 254}, {253.5, 254}, {0.5, 0}, {1.5, 2}};
    for (const auto &c : cases) {
        DesignRig rig;
        waveDesign(rig.state);
        rig.state.redoffset = Variant::dbl(c.offset);
        // Amplitude 0 leaves the offset as the whole red value. A tie goes to the even neighbour,
        // so 254.5 and 253.5 both give 254.
        rig.state.redampl = Variant::integer(0);
        EXPECT_EQ(colourAt(rig, 1).r, c.expected) << c.offset;
    }
}

TEST(StepColour, DriftGrowsInStepsWhoseQuotientIsWhole)
{
    // The whole part n of i is divided by shiftfreq, and the step adds shiftiinc when the quotient
    // is whole. With 2.1, i = 21 and 21.5 both have n = 21 and 21 / 2.1 = 10, so both count, while
    // 5 and 22 don't.
    struct Case
    {
        double shiftfreq;
        std::vector<double> steps; // values of i, one step each
        double expectedShift;
    } cases[] = {
        {0.1, {0.5, 1.5, 2.5, 3.5}, 4 * 3},          // every step
        {2.1, {0.2, 0.7, 5, 21, 21.5, 22}, 4 * 3},   // i below 1 (n = 0) twice, then n = 21 twice
        {1.1, {11, 22, 33, 44, 77}, 4 * 3},          // not 33: 33 / 1.1 is not whole in doubles
    };
    for (const auto &c : cases) {
        DesignRig rig;
        waveDesign(rig.state);
        rig.state.shiftingcolor = Variant::boolean(true);
        rig.state.shiftiinc = Variant::dbl(3);
        rig.state.shiftfreq = Variant::dbl(c.shiftfreq);
        for (double i : c.steps)
            colourAt(rig, i);
        EXPECT_EQ(rig.ctx().locals.colorshift, c.expectedShift) << c.shiftfreq;
    }
}

TEST(StepColour, AspectVariesUnlessConstant)
{
    DesignRig rig;
    waveDesign(rig.state);
    // Amplitude 2.5 and period 10: i = 5 pi gives sine 1 and i = 15 pi gives -1.
    rig.state.P[10] = Variant::single(2.5f);
    rig.state.P[11] = Variant::single(10);
    rig.ctx().locals.aspect = 0.75;
    rig.state.i = 5 * kPi;
    stepAspect(rig.ctx());
    EXPECT_EQ(rig.ctx().locals.aspect, 0.75);

    rig.state.aspectconstant = Variant::boolean(false);
    stepAspect(rig.ctx());
    EXPECT_DOUBLE_EQ(rig.ctx().locals.aspect, 2.5);
    rig.state.i = 15 * kPi;
    stepAspect(rig.ctx());
    EXPECT_DOUBLE_EQ(rig.ctx().locals.aspect, -2.5); // taken with its sign
}
