/*
 * Checks that Random stays in [0, 1) and spreads evenly, and that reseed() alone decides the
 * sequence that follows.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

TEST(Random, StaysInsideTheUnitInterval)
{
    Random r;
    r.randomize(12345.678);
    double lo = 1, hi = 0, sum = 0;
    for (int k = 0; k < 100000; ++k) {
        const double x = r.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        lo = std::min(lo, x), hi = std::max(hi, x), sum += x;
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
    // The mean of 100000 even draws strays by about 0.29 / 316, or 0.0009, so 0.01 leaves ample
    // room.
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(Random, ReseedRepeatsTheSequenceWhateverCameBefore)
{
    Random a, b;
    a.randomize(1.0);
    b.randomize(99.5);
    for (int k = 0; k < 17; ++k)
        b.next();
    a.reseed(4242);
    b.reseed(4242);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(a.next(), b.next());
    a.reseed(4243);
    b.reseed(4242);
    EXPECT_NE(a.next(), b.next());
}
