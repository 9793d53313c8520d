#include "designs/scattered_shapes.h"

#include "designs/numbers.h"
#include "platform/core/random.h"

#include <cmath>

using designs::Int;

Rgb scatteredColour(const DesignContext &ctx, double cx, double cy)
{
    const auto &P = ctx.s.P;
    const double w = ctx.surface.scaleWidth();
    const double h = ctx.surface.scaleHeight();
    const double pattern = P[11].toDouble();
    double arg = 0;
    if (pattern < 33) {
        // Rings: the distance from the window's middle.
        arg = std::sqrt((cx - w / 2) * (cx - w / 2) + (cy - h / 2) * (cy - h / 2)) / P[4].toDouble();
    } else if (pattern < 66) {
        // Straight bands: constant along P(8) * cx + P(11) * cy = c.
        arg = (P[8].toDouble() * cx / 200 + pattern * cy / 200) / P[4].toDouble();
    } else {
        // Wavy bands: the same bands bent by a sine across the width.
        arg = (h * 0.025 * std::sin(cx / P[13].toDouble()) + pattern * cy / 200) / P[4].toDouble();
    }
    // 128 +- 126: every channel stays within 2..254.
    return Rgb{designs::colourChannel(std::sin(arg / P[0].toDouble()) * 126 + 128),
               designs::colourChannel(std::sin(arg / P[1].toDouble()) * 126 + 128),
               designs::colourChannel(std::sin(arg / P[2].toDouble()) * 126 + 128)};
}

void drawScatteredShape(DesignContext &ctx)
{
    const auto &P = ctx.s.P;
    Surface &surface = ctx.surface;
    auto R = [&ctx] { return ctx.random.next(); };
    const double w = surface.scaleWidth();
    const double h = surface.scaleHeight();

    // Kind: random per shape, or fixed for the design by P(3) when P(10) < 2
    // (0 below 334, 1 below 668, else 2). The draw is taken either way so the
    // sequence does not depend on the choice.
    double shapekind = Int(R() * 3);
    if (P[10].toDouble() < 2)
        shapekind = Int(P[3].toDouble() / 334);

    // Points in whole twips; the second and third lie right of and below the
    // first, less than P(14) / 6 away.
    const double size = P[14].toDouble() / 6;
    const double x0 = Int(R() * w);
    const double y0 = Int(R() * h);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (shapekind > 0) {
        x1 = x0 + Int(R() * size);
        y1 = y0 + Int(R() * size);
    }
    if (shapekind > 1) {
        x2 = x0 + Int(R() * size);
        y2 = y0 + Int(R() * size);
    }

    // Pen: P(6) / 100 pixels, at least 1, half to even.
    double width = P[6].toDouble() / 100;
    if (width < 1)
        width = 1;
    surface.drawWidth = designs::penWidth(designs::roundHalfEven(width));
    surface.fillStyle = 0;

    double cx = x0, cy = y0;
    if (shapekind == 1) {
        cx = (x0 + x1) / 2;
        cy = (y0 + y1) / 2;
    } else if (shapekind > 1) {
        cx = (x0 + x1 + x2) / 3;
        cy = (y0 + y1 + y2) / 3;
    }
    surface.foreColor = scatteredColour(ctx, cx, cy);
    surface.fillColor = surface.foreColor;

    if (shapekind == 0) {
        surface.circle(x0, y0, Int(R() * size)); // a disc in the fill colour
    } else if (shapekind == 1) {
        surface.box(x0, y0, x1, y1, true);
    } else if (shapekind == 2) {
        surface.line(x0, y0, x1, y1);
        surface.lineTo(x2, y2);
        surface.lineTo(x0, y0);
    }

    ctx.pacer.pace();
}
