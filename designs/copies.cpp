#include "designs/copies.h"

#include "designs/basic_shapes.h"
#include "designs/numbers.h"
#include "platform/core/random.h"
#include "platform/core/surface.h"

#include <cmath>

using designs::Int;

void jitteredLine(DesignContext &ctx, double xa, double ya, double xb, double yb, const double (&amplitude)[4])
{
    const double cs = ctx.locals.curvescale;
    double r[4];
    for (double &v : r)
        v = ctx.random.next();
    ctx.surface.line(xa + Int(cs * amplitude[0] * (r[0] - 0.5)), ya + Int(cs * amplitude[1] * (r[1] - 0.5)),
                     xb + Int(cs * amplitude[2] * (r[2] - 0.5)), yb + Int(cs * amplitude[3] * (r[3] - 0.5)));
}

namespace {

// Mirror images of the design point: 1 to 3 copies besides copy 0, stamped
// with circles or short jittered strokes.
void drawMirrorCopies(DesignContext &ctx, const PassInput &in)
{
    DesignState &s = ctx.s;
    Surface &surface = ctx.surface;
    const double xc = s.xcenter.toDouble(), yc = s.ycenter.toDouble();
    const double ox = in.ox, oy = in.oy;
    const double lines = s.usinglines.toDouble();
    const double mirror = s.mirror.toDouble();
    auto circleAt = [&](double x, double y) { surface.circle(x, y, s.radius.toDouble(), ctx.locals.aspect); };
    auto strokeAt = [&](int k) { jitteredLine(ctx, s.xpoints[k], s.ypoints[k], s.xpoints[k], s.ypoints[k], in.amplitudes[k]); };

    if (lines == 0)
        circleAt(s.xpoints[0], s.ypoints[0]);
    else
        strokeAt(0);

    // The signs below do not depend on the pass. With strokes, copy 1 is the
    // reflection through the centre; with circles, the left-right image.
    if (mirror > 1) {
        if (lines > 0) {
            s.xpoints[1] = xc - ox;
            s.ypoints[1] = yc - oy;
            strokeAt(1);
        } else {
            circleAt(xc - ox, yc + oy);
        }
    }
    if (mirror == 3) {
        if (lines > 0) {
            s.xpoints[2] = xc + ox;
            s.ypoints[2] = yc - oy;
            s.xpoints[3] = xc - ox;
            s.ypoints[3] = yc + oy;
            ctx.pacer.yield(FixedYield::BeforeMirrorStrokes);
            // A design stopped during the yield draws nothing more: the next
            // question may already be on the window.
            if (ctx.stopped())
                return;
            strokeAt(2);
            strokeAt(3);
        } else {
            circleAt(xc + ox, yc - oy);
            circleAt(xc - ox, yc - oy);
        }
    }
}

// A join of two turned copies, by usinglines.
void join(DesignContext &ctx, const PassInput &in, std::size_t a, std::size_t b)
{
    DesignState &s = ctx.s;
    Surface &surface = ctx.surface;
    const double lines = s.usinglines.toDouble();
    if (lines == 1) {
        surface.line(s.xpoints[a], s.ypoints[a], s.xpoints[b], s.ypoints[b]);
    } else if (lines == 2) {
        surface.box(s.xpoints[a], s.ypoints[a], s.xpoints[b], s.ypoints[b], false);
    } else if (lines == 3) {
        // Filled boxes are slow to watch appear; the yields pace them.
        ctx.pacer.yield(FixedYield::AroundFilledBox);
        if (ctx.stopped())
            return;
        surface.box(s.xpoints[a], s.ypoints[a], s.xpoints[b], s.ypoints[b], true);
        ctx.pacer.yield(FixedYield::AroundFilledBox);
    } else if (lines == 4) {
        const double amp[4] = {in.joinAmplitude, in.joinAmplitude, in.joinAmplitude, in.joinAmplitude};
        jitteredLine(ctx, s.xpoints[a], s.ypoints[a], s.xpoints[b], s.ypoints[b], amp);
    }
}

// The ring of turned copies: copy k is the point turned by
// k * numberofspiralcircles * 2π / numofimages about the centre, so joining
// them in order traces a star polygon ({numofimages / numberofspiralcircles}).
bool drawTurnedCopies(DesignContext &ctx, const PassInput &in)
{
    DesignState &s = ctx.s;
    RendererLocals &L = ctx.locals;
    Surface &surface = ctx.surface;

    const double images = s.numofimages.toDouble();
    const double turnstep = s.numberofspiralcircles.toDouble() * 6.2832 / images;
    double relx = in.pass == 2 ? -in.ox : in.ox;
    const double rely = in.oy;
    const double fullorbit = std::sqrt(relx * relx + rely * rely);
    if (s.AspectLockedOn1.isTrue())
        L.aspect = 1;

    // At most 201 copies: the copy lists end there, and a loaded design may
    // ask for any number.
    const std::size_t count = designs::forCount(0, images - 1, DesignState::kPointSlots);
    for (std::size_t k = 0; k < count; ++k) {
        L.rotindex = double(k);
        const double turnangle = double(k) * turnstep;
        if (relx == 0)
            relx = 0.00001; // keeps the arc tangent finite: just under π/2 for rely > 0
        double baseangle = std::atan(rely / relx);
        ctx.pacer.yield(FixedYield::BeforeTurnedCopy);
        if (relx < 0)
            baseangle += 3.1416; // the left half-plane
        double copyangle = turnangle + baseangle;
        const double orbitradius = in.spiralOrbit ? fullorbit * double(k) / images : fullorbit;
        L.newcx = orbitradius * std::cos(copyangle);
        L.newcy = orbitradius * std::sin(copyangle);
        if (s.AngleConstant.isTrue())
            copyangle = s.SetAngle.toDouble(); // turns the stamps only, not their places
        if (ctx.stopped())
            return false;

        const double xc = s.xcenter.toDouble(), yc = s.ycenter.toDouble();
        if (s.usinglines.toDouble() > 0) {
            s.xpoints[k] = xc + L.newcx;
            s.ypoints[k] = yc + L.newcy;
            // Copies far off the window (40000 by 30000 twips) are kept but
            // not joined.
            if (std::fabs(s.xpoints[k]) < 40000 && std::fabs(s.ypoints[k]) < 30000) {
                if (k > 0)
                    join(ctx, in, k - 1, k);
                if (double(k) == images - 1)
                    join(ctx, in, k, 0); // closes the ring
            }
        } else {
            const double shape = s.BasicShape.toDouble();
            const double radius = s.radius.toDouble();
            if (shape == 0)
                surface.circle(xc + L.newcx, yc + L.newcy, radius, L.aspect);
            else if (shape == 1)
                DrawTriangle(surface, L.newcx, L.newcy, radius, copyangle, xc, yc, L.aspect);
            else if (shape == 2)
                DrawSquare(surface, L.newcx, L.newcy, radius, copyangle, xc, yc, L.aspect);
        }

        ctx.pacer.yield(FixedYield::AfterTurnedCopy);
        if (ctx.stopped())
            return false;
    }
    return true;
}

} // namespace

bool drawCopies(DesignContext &ctx, const PassInput &in)
{
    DesignState &s = ctx.s;
    const double xc = s.xcenter.toDouble(), yc = s.ycenter.toDouble();
    s.xpoints[0] = in.pass == 2 ? xc - in.ox : xc + in.ox;
    s.ypoints[0] = yc + in.oy;
    if (ctx.stopped())
        return false;
    if (s.mirror == Variant(4.0))
        return drawTurnedCopies(ctx, in);
    drawMirrorCopies(ctx, in);
    return true;
}
