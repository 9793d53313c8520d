/*
 * Checks how a design's parameters pass between the named members of DesignState and one flat
 * vector of slots. AssignPArray gathers the named members and the unnamed slots of P into a
 * ParameterVector, and ReassignVariables spreads such a vector back over the state. The tests
 * compare types as well as values, since a Variant that returns as another subtype counts as
 * changed.
 */
#include "design_rig.h"

#include <gtest/gtest.h>

TEST(DesignParameters, ShiftingColorBecomesFalseWhenItsSlotEqualsZero)
{
    struct Case
    {
        Variant slot;
        bool expectTrue;
        Variant::Type expectType;
    } cases[] = {
        {Variant::integer(0), false, Variant::Type::Boolean},
        {Variant::dbl(0.0), false, Variant::Type::Boolean},
        {Variant(), false, Variant::Type::Boolean},
        {Variant::boolean(true), true, Variant::Type::Boolean},
        {Variant::dbl(2.5), true, Variant::Type::Double},
    };
    for (const auto &c : cases) {
        DesignState s;
        ParameterVector P;
        // Slot 38 is entry 22 of the named table, which starts at slot 16. A zero or empty slot
        // must come back as Boolean False, while 2.5 stays a Double.
        P[38] = c.slot;
        s.ReassignVariables(P);
        EXPECT_EQ(s.shiftingcolor.isTrue(), c.expectTrue) << c.slot.toText();
        EXPECT_EQ(s.shiftingcolor.type(), c.expectType) << c.slot.toText();
    }
}

TEST(DesignParameters, RoundTripThroughPKeepsEveryValueAndSubtype)
{
    DesignRig rig(7);
    for (int design = 0; design < 50; ++design) {
        chooseRandomDesign(rig.ctx());
        DesignState before = rig.state;
        const ParameterVector P = rig.state.AssignPArray();
        // Overwriting everything first means that a value ReassignVariables fails to restore shows
        // up as "scribbled" instead of passing with its old content.
        for (std::size_t k = 0; k < DesignState::kNamedCount; ++k)
            rig.state.named(k) = Variant::string("scribbled");
        for (std::size_t k = 0; k < 16; ++k)
            rig.state.P[k] = Variant::string("scribbled");
        rig.state.ReassignVariables(P);
        for (std::size_t k = 0; k < DesignState::kNamedCount; ++k)
            EXPECT_TRUE(rig.state.named(k).identical(before.named(k))) << DesignState::namedParameterName(k);
        for (std::size_t k = 0; k < 16; ++k)
            EXPECT_TRUE(rig.state.P[k].identical(before.P[k])) << "P(" << k << ")";
    }
}

TEST(DesignParameters, AssignPArrayPutsTheNamedParametersInSlots16To53InTableOrder)
{
    DesignState s;
    // The guard is needed because asking P for a named slot ends the process.
    for (std::size_t k = 0; k < DesignState::kParameterSlots; ++k)
        if (UnnamedSlots::isUnnamed(k))
            s.P[k] = Variant::string("unnamed");
    s.aspectconstant = Variant::boolean(true);
    s.steps = Variant::dbl(0.25);
    s.numberofspiralcircles = Variant::single(3.0f);
    const ParameterVector P = s.AssignPArray();
    EXPECT_TRUE(P[16].identical(Variant::boolean(true)));
    EXPECT_TRUE(P[17].identical(Variant::dbl(0.25)));
    EXPECT_TRUE(P[53].identical(Variant::single(3.0f)));
    EXPECT_TRUE(P[30].isEmpty()); // backred never set
    // 15 and 54 are the neighbours of the named range 16 to 53, so a range off by one fails here.
    for (std::size_t k : {0u, 15u, 54u, 69u, 100u})
        EXPECT_EQ(P[k].str(), "unnamed") << k;
    EXPECT_STREQ(DesignState::namedParameterName(0), "aspectconstant");
    EXPECT_STREQ(DesignState::namedParameterName(37), "numberofspiralcircles");
}

TEST(DesignParameters, EachNamedParameterIsHeldOnceAndACopyOfPChangesNothingUntilItIsReadBack)
{
    // A change to a named parameter is the design's at once (no copy to keep
    // in step), and a vector made before it still holds the old value until
    // it is read back. The slots of the names cannot be asked of P itself.
    DesignState s;
    s.steps = Variant::dbl(0.25);
    const ParameterVector saved = s.AssignPArray();
    s.steps = Variant::dbl(0.5);
    EXPECT_TRUE(s.AssignPArray()[17].identical(Variant::dbl(0.5)));
    EXPECT_TRUE(saved[17].identical(Variant::dbl(0.25)));
    s.ReassignVariables(saved);
    EXPECT_TRUE(s.steps.identical(Variant::dbl(0.25)));
    for (std::size_t k = 16; k <= 53; ++k)
        EXPECT_FALSE(UnnamedSlots::isUnnamed(k)) << k;
    // The statement runs in a child process, so its abort doesn't end the test run; the empty
    // pattern accepts any message.
    EXPECT_DEATH(s.P[17] = Variant::dbl(1), "");
}
