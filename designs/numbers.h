#pragma once
#include "platform/core/variant.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

// Number rules of the design engine. Everything is double precision; Int is
// the floor (Int(-2.5) = -3) and stays a double, so that no value, however
// large or NaN, is ever converted to an integer type before it is known to
// fit. Design files can hold any number, and a conversion of an out-of-range
// double to int is undefined behaviour in C++.
namespace designs {

// Periods and sizes from design files may be 0: x / 0 must give +-inf or
// NaN (IEEE 754), which the drawing then skips, rather than trap.
static_assert(std::numeric_limits<double>::is_iec559, "the engine relies on IEEE 754 doubles");

inline double Int(double x) { return std::floor(x); }

// Rounds to the nearest whole number, halves to the even neighbour
// (254.5 -> 254, 253.5 -> 254), as colour channels and pen widths are.
// The default floating-point rounding mode, round-to-nearest, is exactly that.
inline double roundHalfEven(double x) { return std::nearbyint(x); }

// A colour channel as drawn: clamped to 0..255 first (NaN counts as 0), then
// rounded half to even.
inline int colourChannel(double value)
{
    if (!(value > 0))
        return 0;
    if (value > 255)
        return 255;
    return int(roundHalfEven(value));
}

// A pen width in pixels from a whole-number value: 1 up to 32767 (NaN is 1).
inline int penWidth(double value)
{
    if (!(value >= 1))
        return 1;
    if (value > 32767)
        return 32767;
    return int(value);
}

// Number of runs of "For k = first To last" with a step of 1, capped: a NaN
// or a bound below first gives none, a huge bound gives cap.
inline std::size_t forCount(double first, double last, std::size_t cap)
{
    const double n = Int(last - first) + 1;
    if (!(n >= 1))
        return 0;
    return n >= double(cap) ? cap : std::size_t(n);
}

// The whole-number seed of a repeatable reseed, Int(x), held to the range of
// long long; NaN seeds as 0.
inline long long seedOf(double x)
{
    const double n = Int(x);
    if (!(n == n))
        return 0;
    if (n >= 9.0e18)
        return 9000000000000000000LL;
    if (n <= -9.0e18)
        return -9000000000000000000LL;
    return static_cast<long long>(n);
}

// x / y is a whole number (as the program tests it: Int(q) equals q).
inline bool isWholeQuotient(double x, double y)
{
    const double q = x / y;
    return Int(q) == q;
}

// A Single parameter value; a double beyond the float range saturates to
// the largest float instead of being converted out of range.
inline Variant single(double x)
{
    if (x > FLT_MAX)
        x = FLT_MAX;
    else if (x < -FLT_MAX)
        x = -FLT_MAX;
    return Variant::single(float(x));
}

} // namespace designs
