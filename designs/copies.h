#pragma once
#include "designs/design_context.h"
#include "designs/numbers.h"

// What a caller hands one pass of the copies and stamps.
struct PassInput
{
    int pass = 1;        // 2: the reflected pass (the x offset of the point is negated)
    double ox = 0;       // twips: the design point's offset from the current centre
    double oy = 0;
    // Jitter amplitudes (A1, A2, A3, A4) of the stroke at mirror copies 0..3.
    double amplitudes[4][4] = {};
    // Jitter amplitude of the joins of turned copies drawn with usinglines 4.
    double joinAmplitude = 0;
    // false: every turned copy lies at the point's own distance (fullorbit);
    // true: copy k lies at fullorbit * k / numofimages, a spiral.
    bool spiralOrbit = false;
};

// One pass at the current centre (xcenter, ycenter): copy 0, then the mirror
// copies (mirror other than 4) or the ring of turned copies (mirror 4), each
// stamped or stroked. Returns false when the pass found the design stopped
// and left early.
bool drawCopies(DesignContext &ctx, const PassInput &in);

// One pass at every valid centre, for each pass of the design (2 with the
// reflection): pace, take the centre into xcenter/ycenter, let setOffset put
// the design point's offset into `in` (read then, after the pacing yields, in
// which a handler may have changed the parameters), and draw. Leaves as soon
// as the design is stopped.
template <typename SetOffset>
void drawAtEveryCentre(DesignContext &ctx, PassInput &in, SetOffset setOffset)
{
    DesignState &s = ctx.s;
    const std::size_t centres = designs::forCount(1, s.numofcenters.toDouble(), DesignState::kCentreSlots);
    const int passes = ctx.locals.numofpasses == 2 ? 2 : 1;
    for (std::size_t k = 1; k <= centres; ++k) {
        for (int pass = 1; pass <= passes; ++pass) {
            ctx.pacer.pace();
            s.xcenter = Variant::dbl(s.xcenters[k - 1]);
            s.ycenter = Variant::dbl(s.ycenters[k - 1]);
            in.pass = pass;
            setOffset(in);
            if (!drawCopies(ctx, in) || ctx.stopped())
                return;
        }
        if (ctx.stopped())
            return;
    }
}

// A line from (xa, ya) to (xb, yb) whose ends are moved by up to half of
// curvescale * A in each direction, from four fresh random numbers.
void jitteredLine(DesignContext &ctx, double xa, double ya, double xb, double yb, const double (&amplitude)[4]);
