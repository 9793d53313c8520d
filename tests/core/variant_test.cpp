/*
 * Pins down how a Variant computes, compares and turns into text and back. The first tests build
 * values with the factories and look at subtypes as well as numbers, because the subtype decides
 * where the text form switches to an exponent. The VariantText tests run toText and fromText,
 * against tables of fixed cases and then as round trips over seeded random numbers.
 */
#include "platform/core/variant.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using Type = Variant::Type;

TEST(Variant, EmptyReadsAsZeroAndAsEmptyText)
{
    const Variant v;
    EXPECT_TRUE(v.isEmpty());
    EXPECT_EQ(v.toDouble(), 0.0);
    EXPECT_EQ(v.toText(), "");
    EXPECT_TRUE(v == Variant::integer(0));
}

TEST(Variant, TrueIsMinusOneInArithmetic)
{
    EXPECT_EQ(Variant::boolean(true).toDouble(), -1.0);
    const Variant sum = Variant::boolean(true) + Variant::integer(3);
    EXPECT_EQ(sum.type(), Type::Integer);
    EXPECT_EQ(sum.toDouble(), 2.0);
}

struct Promotion
{
    Variant a, b;
    Type sum, quotient;
};

TEST(Variant, ArithmeticPromotesToTheWiderSubtype)
{
    // The third column holds for both + and *. Division has its own because two Integers give a
    // Single, as 2 / 3 has no whole result. Empty takes part as an Integer.
    const Promotion cases[] = {
        {Variant::integer(2), Variant::integer(3), Type::Integer, Type::Single},
        {Variant(), Variant::integer(3), Type::Integer, Type::Single},
        {Variant::integer(2), Variant::single(1.5f), Type::Single, Type::Single},
        {Variant::single(2.5f), Variant::dbl(1.5), Type::Double, Type::Double},
        {Variant::boolean(false), Variant::dbl(4), Type::Double, Type::Double},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((c.a + c.b).type(), c.sum);
        EXPECT_EQ((c.a * c.b).type(), c.sum);
        EXPECT_EQ((c.a / c.b).type(), c.quotient);
    }
}

TEST(Variant, IntegerOverflowWidensInsteadOfWrapping)
{
    // 33000 is above 32767, the top of a 16-bit Integer, so the sum becomes a Double; wrapping
    // would give 33000 - 65536 = -32536.
    const Variant big = Variant::integer(32000) + Variant::integer(1000);
    EXPECT_EQ(big.type(), Type::Double);
    EXPECT_EQ(big.toDouble(), 33000.0);
    EXPECT_EQ((Variant::integer(-32768) - Variant::integer(1)).toDouble(), -32769.0);
}

TEST(Variant, ComparesNumbersAcrossSubtypes)
{
    EXPECT_TRUE(Variant::integer(1) == Variant::single(1.0f));
    EXPECT_TRUE(Variant::single(0.5f) < Variant::dbl(0.75));
    EXPECT_TRUE(Variant() == Variant::boolean(false));
    // identical also wants the same subtype, which == ignores.
    EXPECT_FALSE(Variant::integer(1).identical(Variant::dbl(1)));
}

struct TextForm
{
    Variant value;
    const char *text;
};

TEST(VariantText, WritesEachSubtypeInItsOwnForm)
{
    // A blank stands where a minus sign would go, and the zero before the point is dropped. A
    // Double has room for 15 digits: 123456789012345 is written out while 1e15, with 16, takes an
    // exponent. A Single switches after seven digits, between 1234567 and 1e7.
    const TextForm cases[] = {
        {Variant(), ""},
        {Variant::boolean(true), "True"},
        {Variant::boolean(false), "False"},
        {Variant::integer(0), " 0 "},
        {Variant::integer(128), " 128 "},
        {Variant::integer(-5), "-5 "},
        {Variant::dbl(0.5), " .5 "},
        {Variant::dbl(-0.25), "-.25 "},
        {Variant::dbl(80.1), " 80.1 "},
        {Variant::dbl(6.283), " 6.283 "},
        {Variant::dbl(1.0 / 3.0), " .333333333333333 "},
        {Variant::dbl(2.0 / 3.0), " .666666666666667 "},
        {Variant::dbl(123456789012345.0), " 123456789012345 "},
        {Variant::dbl(1e15), " 1E+15 "},
        {Variant::dbl(0.0001), " .0001 "},
        {Variant::dbl(0.00001), " 1E-05 "},
        {Variant::dbl(-1.5e-7), "-1.5E-07 "},
        {Variant::dbl(1e300), " 1E+300 "},
        {Variant::single(1.5f), " 1.5 "},
        {Variant::single(0.1f), " .1 "},
        {Variant::single(1000.0f), " 1000 "},
        {Variant::single(1234567.0f), " 1234567 "},
        {Variant::single(1e7f), " 1E+07 "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value.toText(), c.text) << c.text;
}

TEST(VariantText, ReadsNumbersWithAndWithoutLeadingZeroAndExponent)
{
    // A number becomes an Integer when it has no point or exponent and fits 16 bits: 128 does, but
    // 5. has a point and 40000 is too large, so both are Double. D marks an exponent just as E
    // does.
    const struct
    {
        const char *text;
        Type type;
        double value;
    } cases[] = {
        {" .5 ", Type::Double, 0.5},     {"0.5", Type::Double, 0.5},   {"-.25", Type::Double, -0.25},
        {" 1E+15 ", Type::Double, 1e15}, {"1e-05", Type::Double, 1e-5}, {"2.5D+02", Type::Double, 250},
        {" 128 ", Type::Integer, 128},   {"-7", Type::Integer, -7},    {"40000", Type::Double, 40000},
        {"+3", Type::Integer, 3},        {"5.", Type::Double, 5},      {"1e999", Type::Double, std::numeric_limits<double>::max()},
    };
    for (const auto &c : cases) {
        const Variant v = Variant::fromText(c.text);
        EXPECT_EQ(v.type(), c.type) << c.text;
        EXPECT_EQ(v.toDouble(), c.value) << c.text;
    }
}

TEST(VariantText, NumbersBeyondADoubleSaturateByTheirSizeNotByTheirSpelling)
{
    const double max = std::numeric_limits<double>::max();
    // Four hundred zeros leave a Double's range of about 1e308 by themselves, so digits and
    // exponent have to be weighed together. 400 zeros after the point and then 1e500 make 10^-401
    // * 10^500 = 1e99, while 1, 400 zeros and e-1 make 1e399 and saturate.
    const std::string zeros(400, '0');
    const struct
    {
        std::string text;
        double value;
    } cases[] = {
        {"0." + zeros + "1", 0.0},         {"-." + zeros + "1", 0.0},
        {"1" + zeros + "e-1", max},        {"-1" + zeros + "e-1", -max},
        {"1" + zeros, max},                {"0." + zeros + "1e500", 1e99},
        {"1e-400", 0.0},                   {"1" + zeros + "e-800", 0.0},
        {"1e+99999999999999999999", max},  {"1e-99999999999999999999", 0.0},
        {"0" + zeros + ".5e400", max},     {zeros + "e99999", 0.0},
    };
    for (const auto &c : cases) {
        const Variant v = Variant::fromText(c.text);
        EXPECT_EQ(v.type(), Type::Double) << c.text;
        EXPECT_DOUBLE_EQ(v.toDouble(), c.value) << c.text;
    }
}

TEST(VariantText, ReadsBooleansEmptyLinesAndKeepsOtherTextAsText)
{
    EXPECT_TRUE(Variant::fromText("True").identical(Variant::boolean(true)));
    EXPECT_TRUE(Variant::fromText(" false ").identical(Variant::boolean(false)));
    EXPECT_TRUE(Variant::fromText("   ").isEmpty());
    // Text is read as a number whole or not at all: 1.2.3 gives 0, not 1.2, and 1e lacks its
    // exponent digits.
    for (const char *junk : {"abc", "1.2.3", "--1", "e5", ".", "1e", "0x10", "1,5"}) {
        const Variant v = Variant::fromText(junk);
        EXPECT_EQ(v.type(), Type::String) << junk;
        EXPECT_EQ(v.toDouble(), 0.0) << junk;
    }
}

TEST(VariantText, SingleWrittenAndReadBackIsTheSameSingle)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> mantissa(1.0f, 10.0f);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int k = 0; k < 20000; ++k) {
        // Magnitudes run from about 1e-30 to 1e31, inside the range of a Single, and odd k give
        // the negative ones.
        const float f = mantissa(gen) * std::pow(10.0f, float(exponent(gen))) * (k % 2 ? -1.0f : 1.0f);
        if (!std::isfinite(f))
            continue;
        const Variant back = Variant::fromText(Variant::single(f).toText());
        // The comparison is exact, so the text has to carry enough digits to single out one float.
        ASSERT_EQ(float(back.toDouble()), f) << Variant::single(f).toText();
    }
}

TEST(VariantText, DoubleKeepsFifteenSignificantDigits)
{
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    for (int k = 0; k < 20000; ++k) {
        const double d = value(gen);
        const double back = Variant::fromText(Variant::dbl(d).toText()).toDouble();
        // Rounding to 15 digits moves a value by at most 5e-15 of its size, so 1e-14 leaves a
        // little room.
        ASSERT_NEAR(back, d, std::fabs(d) * 1e-14) << Variant::dbl(d).toText();
        // Written again, the value read back gives the same text.
        ASSERT_EQ(Variant::dbl(back).toText(), Variant::dbl(d).toText());
    }
}

TEST(VariantText, NonFiniteValuesWriteAsReadableNumbers)
{
    EXPECT_EQ(Variant::dbl(std::nan("")).toText(), " 0 ");
    // The value read back is checked here, not the exact text written for infinity.
    EXPECT_EQ(Variant::fromText(Variant::dbl(INFINITY).toText()).toDouble(), std::numeric_limits<double>::max());
}
