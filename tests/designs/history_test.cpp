#include "design_rig.h"

#include "designs/history.h"

#include <gtest/gtest.h>

namespace {

// A history as start-up leaves it, and designs whose P(0) tells them apart.
class DesignHistoryTest : public ::testing::Test
{
protected:
    DesignState s;
    DesignHistory h;

    void SetUp() override
    {
        h.designNumber = Variant::integer(-1);
        h.MaxDesignsSaved = Variant::integer(7);
    }
    // Records a design whose P(0) is `mark`, as the preparation does.
    void recordDesign(double mark)
    {
        s.P[0] = Variant::dbl(mark);
        h.record(s);
    }
    // Steps back; the P(0) of the design restored, or 0 on the fallback path.
    double stepBack(bool buttonShowing = false)
    {
        s.P[0] = Variant();
        return h.recallPrevious(s, buttonShowing) ? s.P[0].toDouble() : 0;
    }
};

} // namespace

TEST_F(DesignHistoryTest, RecordsGoToTheNextSlotFromSlotOneAndMarkTheDesignOnScreen)
{
    recordDesign(1.5);
    EXPECT_EQ(h.CurrentNumber.toDouble(), 1);
    EXPECT_EQ(h.designNumber.toDouble(), 1);
    EXPECT_EQ(h.PHistory[1][0].toDouble(), 1.5);
    // The copy loop leaves the shared counter at its end.
    EXPECT_EQ(s.i, 70);
    for (int k = 0; k < 7; ++k)
        recordDesign(10 + k);
    // Seven more records wrap round the ring of seven: the eighth lands in slot 1 again.
    EXPECT_EQ(h.CurrentNumber.toDouble(), 1);
    EXPECT_EQ(h.PHistory[1][0].toDouble(), 16);
    EXPECT_EQ(h.PHistory[7][0].toDouble(), 0) << "slots past the ring stay unused";
}

TEST_F(DesignHistoryTest, StepBackWithOneRecordFindsSlotZeroEmptyAndStaysOnTheNewest)
{
    recordDesign(2);
    EXPECT_EQ(stepBack(), 0);
    EXPECT_EQ(h.designNumber.toDouble(), 1);
}

TEST_F(DesignHistoryTest, StepBackBeforeAnyRecordVisitsTheLastSlotAndEndsOnSlotZero)
{
    EXPECT_EQ(stepBack(), 0);
    EXPECT_EQ(h.designNumber.toDouble(), 0);
    EXPECT_EQ(s.i, 0);
}

TEST_F(DesignHistoryTest, SevenStepsBackAfterSevenDesignsShowTheSixOlderOnesThenTheNewestAgain)
{
    for (int k = 1; k <= 9; ++k)
        recordDesign(k);
    std::vector<double> seen;
    for (int k = 0; k < 7; ++k)
        seen.push_back(stepBack());
    EXPECT_EQ(seen, (std::vector<double>{8, 7, 6, 5, 4, 3, 9}));
    // A recall records nothing: the newest record stays where it was.
    EXPECT_EQ(h.CurrentNumber.toDouble(), 2);
}

TEST_F(DesignHistoryTest, ASlotWhoseFirstValueIsNotAboveZeroOrTheNextDesignButtonTakesTheFallback)
{
    recordDesign(3);
    recordDesign(0);    // a loaded file with P(0) = 0 is recorded...
    recordDesign(-4);   // ...and so is one with a negative P(0)
    recordDesign(5);
    EXPECT_EQ(stepBack(), 0) << "slot of P(0) = -4";
    EXPECT_EQ(h.designNumber.toDouble(), 4);
    EXPECT_EQ(stepBack(/*buttonShowing=*/true), 0) << "the button blocks even a written slot";
    EXPECT_EQ(h.designNumber.toDouble(), 4);
}

TEST_F(DesignHistoryTest, ARecalledRowRestoresEveryIndexUpTo69WithItsSubtype)
{
    s.P[0] = Variant::dbl(4.25);
    for (std::size_t k = 54; k < 70; ++k)
        s.P[k] = k % 2 ? Variant::single(float(k) + 0.5f) : Variant::boolean(true);
    s.P[70] = Variant::dbl(99);
    s.steps = Variant::dbl(0.05);
    s.mirror = Variant::integer(4);
    s.shiftingcolor = Variant::integer(0);
    const DesignState before = s;
    h.record(s);
    recordDesign(6);

    DesignState later;
    s = later; // every parameter and slot back to Empty
    h.designNumber = Variant::integer(2);
    ASSERT_TRUE(h.recallPrevious(s, false));
    const ParameterVector now = s.AssignPArray(), then = before.AssignPArray();
    for (std::size_t k = 0; k < 70; ++k) {
        if (k != 38) { // shiftingcolor: below
            EXPECT_TRUE(now[k].identical(then[k])) << "P(" << k << ")";
        }
    }
    EXPECT_TRUE(s.P[70].isEmpty()) << "index 70 is never copied";
    EXPECT_TRUE(s.mirror.identical(Variant::integer(4)));
    EXPECT_TRUE(s.steps.identical(Variant::dbl(0.05)));
    // A stored 0 turns into False on the way back, as for a loaded file.
    EXPECT_TRUE(s.shiftingcolor.identical(Variant::boolean(false)));
    EXPECT_EQ(s.i, 70);
}

TEST(DesignHistoryInRenderer, ANewOrRepeatedDesignIsRecordedButARecalledOneIsNot)
{
    DesignRig rig(3);
    DesignHistory h;
    h.designNumber = Variant::integer(-1);
    h.MaxDesignsSaved = Variant::integer(7);
    rig.renderer.host().onRecord = [&] { h.record(rig.state); };

    rig.drawSteps(5); // a new random design
    rig.ctx().request.fileloaded = true;
    rig.drawSteps(5); // the same design repeated
    EXPECT_EQ(h.CurrentNumber.toDouble(), 2);
    EXPECT_TRUE(h.PHistory[1][0].identical(h.PHistory[2][0]));

    ASSERT_TRUE(h.recallPrevious(rig.state, false));
    rig.ctx().request = DesignRequest::recalled();
    rig.drawSteps(5);
    EXPECT_EQ(h.CurrentNumber.toDouble(), 2);
    EXPECT_EQ(h.designNumber.toDouble(), 1);
    EXPECT_FALSE(rig.ctx().request.BackingUp) << "cleared once the recalled design is prepared";
}
