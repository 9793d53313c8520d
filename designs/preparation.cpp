#include "designs/preparation.h"

#include "designs/numbers.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/surface.h"

#include <algorithm>
#include <cmath>

using designs::Int;

namespace {

constexpr std::size_t kLastCentre = DesignState::kCentreSlots - 1; // index 1000

// A centre up to 1000 twips from the middle of the window, from two fresh draws.
void drawRandomCentre(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    const double w = ctx.surface.scaleWidth();
    const double h = ctx.surface.scaleHeight();
    s.xcenter = designs::single(Int(w / 2 - 1000 + ctx.random.next() * 2000));
    s.ycenter = designs::single(Int(h / 2 - 1000 + ctx.random.next() * 2000));
    s.xcenters[0] = s.xcenter.toDouble();
    s.ycenters[0] = s.ycenter.toDouble();
}

// Background channel as a 16-bit whole number, half to even, then held to a
// colour channel's range.
int backChannel(const Variant &v) { return designs::colourChannel(designs::roundHalfEven(v.toDouble())); }

} // namespace

void fillTileCentres(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    const auto &P = s.P;
    const double w = ctx.surface.scaleWidth();
    const double h = ctx.surface.scaleHeight();
    const double style = s.tilestyle.toDouble();
    const double centres = s.numofcenters.toDouble();
    // Every fill stops at the end of the lists: a loaded design may ask for
    // more centres than they hold, and the drawing uses at most that many.
    const std::size_t listCap = DesignState::kCentreSlots;

    if (style == 1) {
        // A line from (startx, 10% above the window) towards (endx, 10% below it).
        const double startx = s.startx.toDouble();
        const std::size_t n = designs::forCount(0, centres - 1, listCap);
        for (std::size_t k = 0; k < n; ++k) {
            const double f = double(k) / centres;
            s.xcenters[k] = startx + (s.endx - startx) * f;
            s.ycenters[k] = -0.1 * h + 1.2 * h * f;
        }
    } else if (style == 2) {
        // A grid reaching past all four edges, filled column by column.
        const double gridcols = Int(28 * std::pow(P[1].toDouble() / 100, 2)) + 3;
        const double gridrows = Int(23 * std::pow(P[2].toDouble() / 100, 2)) + 3;
        s.numofcenters = Variant::dbl((gridrows + 1) * (gridcols + 1));
        const std::size_t cols = designs::forCount(0, gridcols, listCap);
        const std::size_t rows = designs::forCount(0, gridrows, listCap);
        std::size_t next = 0;
        for (std::size_t col = 0; col < cols && rows > 0 && next <= kLastCentre; ++col) {
            for (std::size_t row = 0; row < rows && next <= kLastCentre; ++row, ++next) {
                s.xcenters[next] = w * (double(col) - 0.5) / (gridcols - 2);
                s.ycenters[next] = h * (double(row) - 0.5) / (gridrows - 2);
            }
        }
    } else if (style == 3) {
        // A ring of radius 0.4 * startx about the middle. The angle runs up
        // to 6.284, just past numofcenters * anglestep = 6.283, so one entry
        // more than numofcenters is made, the last almost on the first;
        // drawing uses the first numofcenters.
        const double anglestep = 6.283 / centres;
        const double radius = s.startx.toDouble() * 0.4;
        std::size_t next = 0;
        for (double a = 0; next <= kLastCentre && (anglestep >= 0 ? a <= 6.284 : a >= 6.284); a += anglestep, ++next) {
            s.xcenters[next] = std::cos(a) * radius + w * 0.5;
            s.ycenters[next] = std::sin(a) * radius + h * 0.5;
        }
    } else if (style == 4) {
        // A staggered 8 by 7 grid; even columns sit a tenth of the height lower.
        s.numofcenters = Variant::integer(56);
        std::size_t next = 0;
        for (int col = 0; col <= 7; ++col) {
            for (int row = 0; row <= 6; ++row, ++next) {
                s.xcenters[next] = w * (col - 0.5) / 6;
                s.ycenters[next] = h * (row - 0.5) / 5;
                if (col % 2 == 0)
                    s.ycenters[next] += h / 10;
            }
        }
    } else if (style == 5) {
        // A sine wave across 130% of the width, sineperiod centres per period.
        const double waveampl = Int(s.startx.toDouble() * (P[9].toDouble() * 0.2));
        const double sineperiod = s.sineperiod.toDouble();
        const std::size_t n = designs::forCount(0, centres - 1, listCap);
        for (std::size_t k = 0; k < n; ++k) {
            s.xcenters[k] = 1.3 * w * (double(k) / centres) - 0.15 * w;
            s.ycenters[k] = h / 2 - waveampl * std::sin(double(k) * 6.283 / sineperiod);
        }
    }
}

void prepareDesign(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    RendererLocals &L = ctx.locals;
    const auto &P = s.P;

    // A loaded or recalled design keeps its own geometry: the end of a tile
    // style 1 line follows from startx as for a random design, and an untiled
    // design starts at its own centre rather than the previous design's.
    if (ctx.request.fileloaded) {
        s.endx = ctx.surface.scaleWidth() - s.startx.toDouble();
        if (s.tilestyle == Variant(0.0)) {
            s.xcenters[0] = s.xcenter.toDouble();
            s.ycenters[0] = s.ycenter.toDouble();
        }
    }

    // Second colour of schemes 3 and 4: the offsets scaled by 1.28, or the
    // background when Int(P(0)) is even.
    s.red2 = Int(s.redoffset.toDouble() * 256 / 200);
    s.green2 = Int(s.greenoffset.toDouble() * 256 / 200);
    s.blue2 = Int(s.blueoffset.toDouble() * 256 / 200);
    const double whole = Int(P[0].toDouble());
    if (whole / 2 == Int(whole / 2)) {
        s.red2 = s.backred.toDouble();
        s.green2 = s.backgreen.toDouble();
        s.blue2 = s.backblue.toDouble();
    }

    if (s.numberofspiralcircles < Variant(1.0))
        s.numberofspiralcircles = Variant::integer(1);
    L.curvescale = P[9].toDouble() * 0.3;

    // Tilings and tiny steps draw slowly enough without extra yields.
    if (s.tilestyle > Variant(1.0) || s.steps < Variant(0.01))
        ctx.pacer.setDelaytime(Variant::integer(0));
    if (s.aspectconstant.isTrue())
        L.aspect = P[9].toDouble();
    ctx.pacer.adjustDelay();

    // Reflection only for untiled designs with a ring of copies.
    if (s.tilestyle > Variant(0.0) || s.mirror < Variant(4.0))
        s.doreflection = Variant::boolean(false);
    L.numofpasses = s.doreflection.isTrue() ? 2 : 1;

    fillTileCentres(ctx);

    Surface &surface = ctx.surface;
    surface.backColor = Rgb{backChannel(s.backred), backChannel(s.backgreen), backChannel(s.backblue)};
    surface.fillStyle = 1; // transparent: circle stamps are outlines
    ctx.pacer.holdBackClear(surface.backColor);
    surface.cls();
    ctx.pacer.yield(FixedYield::AfterClear);

    DesignRequest &request = ctx.request;
    if (request.fileloaded && !request.BackingUp) {
        if (s.xcenters[0] == 0)
            drawRandomCentre(ctx);
        if (s.numofcenters == Variant(0.0))
            s.numofcenters = Variant::integer(1);
    }

    request.fileloaded = false;
    L.reseedcount = 0;
    L.offsetx = 0;
    L.offsety = 0;

    // The families that draw with random numbers restart the sequence from
    // their own number, so a saved or recalled copy repeats its draws.
    if (s.designtype != Variant(0.0) || s.spirfunchoice > Variant(5.0)) {
        ctx.random.reseed(designs::seedOf(P[7].toDouble()));
        if (s.spirfunchoice == Variant(8.0) && s.numofimages < Variant(5.0))
            s.numofimages = Variant::integer(5);
    }

    // Period of colour scheme 3: 0.05 for the shortest colour period, about
    // 19 for the longest.
    L.blendperiod = std::pow(P[0].toDouble() / 80, 2) * 19.05 + 0.05;
    if (L.blendperiod < 0.01)
        L.blendperiod = 0.01;

    if (request.testingMachineSpeed) {
        L.teststarttime = ctx.clock.now();
        L.testworkstart = ctx.clock.workSeconds();
    } else {
        if (!request.BackingUp && ctx.host.onRecord)
            ctx.host.onRecord();
        request.BackingUp = false;
    }

    // Last centre repair: an untiled design whose centre lies at the very
    // edge gets one new random centre (kept even if that is again too close).
    if (s.tilestyle == Variant(0.0)
        && (s.xcenters[0] < 100 || s.xcenter < Variant(100.0) || s.ycenter < Variant(100.0) || s.ycenters[0] < 100))
        drawRandomCentre(ctx);
}
