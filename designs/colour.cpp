#include "designs/colour.h"

#include "designs/numbers.h"
#include "platform/core/surface.h"

#include <cmath>

using designs::Int;

namespace {

// A channel value replaces the last one only when it is a number: a zero
// period in a loaded design gives 0/0 here, and such a step keeps the colour
// of the step before (as an unknown colour scheme does).
void takeChannel(double &channel, double value)
{
    if (!std::isnan(value))
        channel = value;
}

void clampChannel(double &channel)
{
    if (channel < 0)
        channel = 0;
    if (channel > 255)
        channel = 255;
}

} // namespace

void stepColour(DesignContext &ctx)
{
    const DesignState &s = ctx.s;
    RendererLocals &L = ctx.locals;
    const auto &P = s.P;

    // The drift: in every step whose whole step number n gives a whole
    // quotient n / shiftfreq (in double precision), the waves move on by
    // shiftiinc. With shiftfreq = k + 0.1 that is rare once n >= 1.
    if (s.shiftingcolor.isTrue() && designs::isWholeQuotient(Int(s.i), s.shiftfreq.toDouble()))
        L.colorshift += s.shiftiinc.toDouble();

    const double t = s.i + L.colorshift;
    const double style = s.colorstyle.toDouble();
    if (style == 1) {
        // Waves: offset +- amplitude.
        takeChannel(L.red, s.redoffset.toDouble() + s.redampl.toDouble() * std::sin(t / P[0].toDouble() + s.redphaseshift.toDouble()));
        takeChannel(L.green, s.greenoffset.toDouble() + s.greenampl.toDouble() * std::sin(t / P[1].toDouble() + s.greenphaseshift.toDouble()));
        takeChannel(L.blue, s.blueoffset.toDouble() + s.blueampl.toDouble() * std::sin(t / P[2].toDouble() + s.bluephaseshift.toDouble()));
    } else if (style == 2) {
        // Sharp bands: dividing by the sine keeps each channel at least
        // 0.1 * amplitude (blue: the whole amplitude) away from its offset and
        // flings it to 0 or 255 near every zero of the sine. A sine of exactly
        // 0 gives +-inf, which the clamps turn into 0 or 255.
        takeChannel(L.red, s.redoffset.toDouble() + (0.1 * s.redampl.toDouble()) / std::sin(t / P[0].toDouble() + s.redphaseshift.toDouble()));
        takeChannel(L.green, s.greenoffset.toDouble() + (0.1 * s.greenampl.toDouble()) / std::sin(t / P[1].toDouble() + s.greenphaseshift.toDouble()));
        takeChannel(L.blue, s.blueoffset.toDouble() + s.blueampl.toDouble() / std::sin(t / P[2].toDouble() + s.bluephaseshift.toDouble()));
    } else if (style == 3 || style == 4) {
        // Blends between the second colour (sine -1) and its mirror image
        // 2 * offset - second colour (sine +1). Scheme 4's argument tends to
        // -1.5708 as i grows, so its colour settles on the second colour.
        const double wave = style == 3 ? std::sin(s.i / L.blendperiod) : std::sin(10 * P[0].toDouble() / s.i - 1.5708);
        const double r = s.redoffset.toDouble(), g = s.greenoffset.toDouble(), b = s.blueoffset.toDouble();
        takeChannel(L.red, r + (r - s.red2) * wave);
        takeChannel(L.green, g + (g - s.green2) * wave);
        takeChannel(L.blue, b + (b - s.blue2) * wave);
    }
    // Any other scheme keeps the channels of the last coloured step.

    clampChannel(L.red);
    clampChannel(L.green);
    clampChannel(L.blue);
    ctx.surface.foreColor = Rgb{designs::colourChannel(L.red), designs::colourChannel(L.green), designs::colourChannel(L.blue)};
}

void stepAspect(DesignContext &ctx)
{
    const DesignState &s = ctx.s;
    // Vertical over horizontal radius, swinging between -P(10) and +P(10).
    if (!s.aspectconstant.isTrue())
        ctx.locals.aspect = s.P[10].toDouble() * std::sin(s.i / s.P[11].toDouble());
}
