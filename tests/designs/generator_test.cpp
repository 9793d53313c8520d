/*
 * Random designs are chosen from fixed seeds through chooseRandomDesign, and the state they leave
 * is checked against the rules of the choice: how often each value comes up, its subtype, its
 * range for each machine speed, and how tiling and centres depend on each other. One rig serves a
 * run of designs, so its generator, state and pacer carry over from one choice to the next. The
 * tiling test relies on this, since a value that a design doesn't choose still holds what the
 * previous one left.
 */
#include "design_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using T = Variant::Type;

// Within 4.5 standard errors of the expected share: a fixed seed, so a
// failure is a change of rule, not bad luck.
void expectShare(const char *what, int hits, int n, double p)
{
    // For a share of 0.625 over 20000 designs the standard error is about 0.0034, so hits between
    // roughly 0.610 and 0.640 pass.
    const double tolerance = 4.5 * std::sqrt(p * (1 - p) / n);
    EXPECT_NEAR(double(hits) / n, p, tolerance) << what;
}

} // namespace

TEST(RandomDesign, FrequenciesOverManyDesignsMatchTheRules)
{
    DesignRig rig(2024);
    const int n = 20000;
    int mirror4 = 0, lines0 = 0, spiral8 = 0, designtype1 = 0, tiled = 0, offsets128 = 0, equalPeriods = 0;
    // Indexed by the chosen value itself: spirfunchoice runs from 0 to 8, colorstyle from 1 to 4
    // with slot 0 left unused.
    int spiral[9] = {}, colour[5] = {};
    int linewidth2 = 0;
    for (int k = 0; k < n; ++k) {
        chooseRandomDesign(rig.ctx());
        const DesignState &s = rig.state;
        mirror4 += s.mirror == Variant(4.0);
        lines0 += s.usinglines == Variant(0.0);
        spiral8 += s.spirfunchoice == Variant(8.0);
        ++spiral[int(s.spirfunchoice.toDouble())];
        ++colour[int(s.colorstyle.toDouble())];
        designtype1 += s.designtype == Variant(1.0);
        tiled += s.tilestyle > Variant(0.0);
        // Both values must be the Integer constants of the fixed case; a random Single that
        // happens to equal 128 must not count.
        offsets128 += s.redoffset.identical(Variant::integer(128)) && s.blueampl.identical(Variant::integer(126));
        equalPeriods += s.P[4].identical(s.P[5]);
        linewidth2 += s.linewidth == Variant(2.0);
    }
    expectShare("mirror 4", mirror4, n, 0.625);
    expectShare("usinglines 0", lines0, n, 0.75);
    // 8 takes a fixed 30 %, and the other 70 % is spread evenly over the nine values, so 8 comes
    // to about 0.378 and each of the others to 0.078.
    expectShare("spirfunchoice 8", spiral8, n, 0.3 + 0.7 / 9);
    for (int f = 0; f < 8; ++f)
        expectShare("spirfunchoice 0..7", spiral[f], n, 0.7 / 9);
    // colorstyle: Int(4 R^3) + 1 gives 1 for R < 4^(-1/3) and so on; then 30% become 3.
    const double c1 = std::cbrt(0.25), c2 = std::cbrt(0.5), c3 = std::cbrt(0.75);
    // With the cube roots 0.630, 0.794 and 0.909, the four shares are about 0.441, 0.115, 0.380
    // and 0.064, which add up to 1.
    expectShare("colorstyle 1", colour[1], n, 0.7 * c1);
    expectShare("colorstyle 2", colour[2], n, 0.7 * (c2 - c1));
    expectShare("colorstyle 3", colour[3], n, 0.7 * (c3 - c2) + 0.3);
    expectShare("colorstyle 4", colour[4], n, 0.7 * (1 - c3));
    // The share of a uniform R whose 16th power exceeds one half: R above 0.958, so about 4.2 % of
    // designs.
    expectShare("designtype 1", designtype1, n, 1 - std::pow(2.0, -1.0 / 16));
    expectShare("tiled", tiled, n, 0.161);
    expectShare("offsets 128", offsets128, n, 0.6);
    expectShare("P(4) = P(5)", equalPeriods, n, 0.9);
    expectShare("linewidth 2", linewidth2, n, 1 - std::cbrt(0.5));
}

TEST(RandomDesign, EveryParameterHasTheSubtypeOfItsRule)
{
    struct Rule
    {
        const char *name;
        // More than one subtype is listed where either may be the result; the test checks
        // membership, not that each of them turns up.
        std::set<T> types;
    } rules[] = {
        {"aspectconstant", {T::Boolean}},   {"steps", {T::Double}},
        {"spirfunchoice", {T::Single, T::Integer}}, {"radius", {T::Double}},
        {"radiusconstant", {T::Boolean}},   {"mirror", {T::Single, T::Integer}},
        {"numofimages", {T::Double}},       {"usinglines", {T::Integer, T::Double}},
        {"tilestyle", {T::Integer, T::Single}}, {"numofcenters", {T::Integer, T::Single}},
        {"backred", {T::Single}},           {"designtype", {T::Double}},
        {"doreflection", {T::Boolean}},     {"redphaseshift", {T::Double}},
        {"shiftingcolor", {T::Boolean}},    {"shiftiinc", {T::Double}},
        {"shiftfreq", {T::Double}},         {"colorstyle", {T::Double, T::Integer}},
        {"redoffset", {T::Single, T::Integer}}, {"blueampl", {T::Single, T::Integer}},
        {"BasicShape", {T::Single}},        {"AngleConstant", {T::Boolean}},
        {"AspectLockedOn1", {T::Boolean}},  {"SetAngle", {T::Double}},
        {"linewidth", {T::Double}},         {"numberofspiralcircles", {T::Single}},
    };
    const T coefficientTypes[16] = {T::Double, T::Double, T::Double, T::Single, T::Single, T::Single,
                                    T::Double, T::Single, T::Single, T::Single, T::Single, T::Single,
                                    T::Double, T::Double, T::Double, T::Double};
    DesignRig rig(99);
    for (int design = 0; design < 300; ++design) {
        chooseRandomDesign(rig.ctx());
        // Rules are matched by name, so a parameter without a row in the table is passed over.
        for (std::size_t k = 0; k < DesignState::kNamedCount; ++k) {
            for (const auto &rule : rules) {
                if (std::string(rule.name) == DesignState::namedParameterName(k)) {
                    EXPECT_TRUE(rule.types.count(rig.state.named(k).type())) << rule.name;
                }
            }
        }
        for (int k = 0; k < 16; ++k) {
            const T type = rig.state.P[k].type();
            // P(9) is the Integer 1 half of the time.
            EXPECT_TRUE(type == coefficientTypes[k] || (k == 9 && rig.state.P[9].identical(Variant::integer(1)))) << k;
        }
    }
}

TEST(RandomDesign, SpeedClassesShapeStepsLineWidthAndDelay)
{
    struct Case
    {
        Variant machinespeed;
        // Speed 1 has five times the step range of speed 2, and an unset speed shares the range of
        // 2.
        double minSteps, maxSteps;
        double maxLinewidth;
        bool delayFromMachine;
    } cases[] = {
        {Variant(), 0.01, 0.31, 2, false},
        {Variant::integer(2), 0.01, 0.31, 2, false},
        {Variant::integer(1), 0.05, 1.55, 5, false},
        {Variant::integer(3), 0.001, 0.31 * 0.8 + 0.001, 2, true},
    };
    for (const auto &c : cases) {
        DesignRig rig(5);
        rig.state.machinespeed = c.machinespeed;
        rig.state.machinedelay = Variant::dbl(182);
        double lowest = 1e9, highest = 0, widest = 0;
        for (int design = 0; design < 3000; ++design) {
            // Set again before each choice, because speed 3 replaces it with the machine's 182
            // while the other speeds must leave the 40 alone.
            rig.ctx().pacer.setDelaytime(Variant::dbl(40)); // as a key would have left it
            chooseRandomDesign(rig.ctx());
            const double steps = rig.state.steps.toDouble();
            lowest = std::min(lowest, steps);
            highest = std::max(highest, steps);
            widest = std::max(widest, rig.state.linewidth.toDouble());
            // Caps the number of steps a design can need: at steps of 0.01, P(8) may be at most
            // 300. The small extra absorbs rounding in the division.
            EXPECT_LE(rig.state.P[8].toDouble() / steps, 30000.0 + 1e-6);
            EXPECT_EQ(rig.ctx().pacer.delaytime().toDouble(), c.delayFromMachine ? 182.0 : 40.0);
            // The surface's pen follows designtype here, not linewidth, which can reach 5 at speed
            // 1.
            EXPECT_EQ(rig.surface.drawWidth, rig.state.designtype == Variant(1.0) ? 2 : 1);
        }
        const std::string label = "machinespeed " + c.machinespeed.toText();
        EXPECT_GE(lowest, c.minSteps * 0.999) << label;
        EXPECT_LE(highest, c.maxSteps) << label;
        // Equality, not a bound: the widest line must really come up within the 3000 designs.
        EXPECT_EQ(widest, c.maxLinewidth) << label;
    }
}

TEST(RandomDesign, TilingRulesKeepTheUnusedCentreValues)
{
    DesignRig rig(11);
    int tiledSeen = 0, scatteredTiled = 0;
    for (int design = 0; design < 4000; ++design) {
        // A full copy, so that values left untouched by the choice can be told from those drawn
        // anew.
        const DesignState before = rig.state;
        chooseRandomDesign(rig.ctx());
        const DesignState &s = rig.state;
        // Only a drawn tiling changes startx or sineperiod, so a change in either shows that one
        // was drawn, even if tilestyle was set back to 0 afterwards.
        const bool tilingDrawn = !s.startx.identical(before.startx) || !s.sineperiod.identical(before.sineperiod);
        if (s.tilestyle > Variant(0.0)) {
            ++tiledSeen;
            EXPECT_TRUE(s.xcenter.identical(before.xcenter));
            // The tiling is symmetric across the window: a startx of 500 puts endx 500 short of
            // the right edge.
            EXPECT_EQ(s.endx, rig.surface.scaleWidth() - s.startx.toDouble());
            const double style = s.tilestyle.toDouble(), centres = s.numofcenters.toDouble();
            // Styles 1, 3 and 5 allow 2 to 31, 3 to 32 and 4 to 63 centres; any other style must
            // have exactly one.
            const double lowest = style == 1 ? 2 : style == 3 ? 3 : style == 5 ? 4 : 1;
            const double highest = style == 1 ? 31 : style == 3 ? 32 : style == 5 ? 63 : 1;
            EXPECT_GE(centres, lowest) << style;
            EXPECT_LE(centres, highest) << style;
        } else if (s.designtype == Variant(1.0) && tilingDrawn) {
            // The tiling was drawn, then dropped for the scattered shapes.
            ++scatteredTiled;
            EXPECT_TRUE(s.tilestyle.identical(Variant::integer(0)));
        } else if (!tilingDrawn) {
            // Without a tiling there is one centre, within 1000 units of the middle each way, and
            // the list of centres starts with it.
            EXPECT_TRUE(s.numofcenters.identical(Variant::integer(1)));
            EXPECT_NEAR(s.xcenter.toDouble(), rig.surface.scaleWidth() / 2, 1000);
            EXPECT_NEAR(s.ycenter.toDouble(), rig.surface.scaleHeight() / 2, 1000);
            EXPECT_EQ(s.xcenters[0], s.xcenter.toDouble());
        }
    }
    // At the expected share of 0.161 about 644 of the 4000 are tiled; these floors make sure both
    // branches above were really exercised.
    EXPECT_GT(tiledSeen, 400);
    EXPECT_GT(scatteredTiled, 0);
}

TEST(RandomDesign, ClockSeedGivesOneDesignPerTimeOfDay)
{
    DesignRig rig(3);
    rig.renderer.options().randomizeFromClock = true;
    chooseRandomDesign(rig.ctx());
    const DesignState first = rig.state;
    chooseRandomDesign(rig.ctx());
    // The clock has not moved between the two choices, so the same seed must restart the same
    // sequence instead of continuing it.
    EXPECT_TRUE(rig.state.P[7].identical(first.P[7]));
    // A quarter of a second is enough to give another seed and so another design.
    rig.clock.advance(0.25);
    chooseRandomDesign(rig.ctx());
    EXPECT_FALSE(rig.state.P[0].identical(first.P[0]));
}
