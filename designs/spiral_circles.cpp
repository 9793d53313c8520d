#include "designs/spiral_circles.h"

#include "designs/copies.h"
#include "designs/numbers.h"
#include "platform/core/random.h"
#include "platform/core/surface.h"

#include <cmath>

using designs::Int;

namespace {

// A new heading from the sequence seeded by Int(P(7)). The k-th reseed of a
// design skips 2k - 1 draws and takes the next two (three for spirfunchoice
// 7), so the headings depend on P(7) and k alone, whatever was drawn between.
void newHeading(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    RendererLocals &L = ctx.locals;
    Random &random = ctx.random;

    random.reseed(designs::seedOf(s.P[7].toDouble()));
    L.reseedcount += 1;
    for (double k = 0; k < L.reseedcount; ++k)
        random.next();
    // Up to 15 twips per step in each direction.
    L.offsetdx = (random.next() - 0.5) * 30;
    L.offsetdy = (random.next() - 0.5) * 30;
    if (s.spirfunchoice == Variant(7.0)) {
        // Along one axis only.
        if (random.next() < 0.5)
            L.offsetdx = 0;
        else
            L.offsetdy = 0;
    }

    // Bounce: a point beyond an edge that still moves outward is turned
    // back. Tested only here, so between reseeds it may leave the window.
    const double w = ctx.surface.scaleWidth();
    const double h = ctx.surface.scaleHeight();
    const double xc = s.xcenter.toDouble(), yc = s.ycenter.toDouble();
    if ((L.offsetx + xc > w && L.offsetdx > 0) || (L.offsetx < -xc && L.offsetdx < 0))
        L.offsetdx = -L.offsetdx;
    if ((L.offsety + yc > h && L.offsetdy > 0) || (L.offsety < -yc && L.offsetdy < 0))
        L.offsetdy = -L.offsetdy;
    L.reseedcount += 1;
}

} // namespace

void drawSpiralCircleStep(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    RendererLocals &L = ctx.locals;
    const auto &P = s.P;

    // A new heading every N = Int(3 * P(4) + 30) steps of the program's step
    // count (33 to 332 for random designs). N below 1 (a loaded design only)
    // counts as 1; NaN gives no reseed.
    double n = Int(3 * P[4].toDouble() + 30);
    if (n < 1)
        n = 1;
    if (designs::isWholeQuotient(s.IterationCounter - 1, n))
        newHeading(ctx);

    L.offsetx += L.offsetdx;
    L.offsety += L.offsetdy;

    PassInput in;
    const double jitter = 10 * P[11].toDouble();
    const double cv = L.curvevalue; // left by the last curve-design step of this call, or 0
    for (int copy = 0; copy < 4; ++copy) {
        double *a = in.amplitudes[copy];
        if (copy == 1) {
            a[0] = jitter, a[1] = jitter, a[2] = cv, a[3] = cv;
        } else {
            a[0] = jitter, a[1] = cv, a[2] = cv, a[3] = jitter;
        }
    }
    in.joinAmplitude = cv;
    in.spiralOrbit = s.spirfunchoice == Variant(8.0);

    drawAtEveryCentre(ctx, in, [&](PassInput &p) {
        p.ox = L.offsetx;
        p.oy = L.offsety;
    });
}
