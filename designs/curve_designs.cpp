#include "designs/curve_designs.h"

#include "designs/copies.h"
#include "designs/numbers.h"
#include "platform/core/random.h"

#include <cmath>

void curveValueStep(DesignContext &ctx)
{
    const DesignState &s = ctx.s;
    const auto &P = s.P;
    double &v = ctx.locals.curvevalue;
    const double f = s.spirfunchoice.toDouble();
    const double i = s.i;
    const double ampl = P[7].toDouble();
    const double period = P[8].toDouble();

    if (f == 1) {
        // Tangent, capped near its poles (the cap is then cut by the 12000 rule).
        const double t = std::tan(i / period);
        v = std::fabs(t) < 1000 ? ampl * t : 100000;
    } else if (f == 2) {
        v = ampl * std::sin(i / period);
    } else if (f == 3) {
        // Grows steadily with i and scatters outward.
        v = i + P[13].toDouble() * ctx.random.next();
    } else if (f == 4) {
        v = ampl * std::tan(i / period) + P[14].toDouble() * std::sin(i / P[15].toDouble());
    } else if (f == 5) {
        const double sn = std::sin(i / period);
        v = ampl * sn * sn; // never negative: the point stays on one side
    } else if (f == 0) {
        v = ampl / std::sin(10 * i / period); // cosecant: spikes at its poles
    }
}

void drawFlagAndRadius(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    RendererLocals &L = ctx.locals;
    const auto &P = s.P;
    L.drawthisstep = true;
    if (s.spirfunchoice < Variant(6.0)) {
        if (std::fabs(L.curvescale * L.curvevalue) > 12000)
            L.drawthisstep = false;
        if (!s.radiusconstant.isTrue())
            s.radius = Variant::dbl(std::fabs(P[6].toDouble() + 10 + P[12].toDouble() * std::sin(s.i / P[3].toDouble())));
    }
}

void drawCurveDesign(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    RendererLocals &L = ctx.locals;
    if (!L.drawthisstep)
        return;

    PassInput in;
    const double v = L.curvevalue;
    for (auto &copy : in.amplitudes)
        copy[0] = copy[1] = copy[2] = copy[3] = v;
    in.joinAmplitude = v;

    // The point on the two waves.
    drawAtEveryCentre(ctx, in, [&](PassInput &p) {
        p.ox = v * std::cos(s.i / s.P[4].toDouble());
        p.oy = v * std::sin(s.i / s.P[5].toDouble());
    });
}
