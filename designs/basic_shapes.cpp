/*
 * Turns a table of corner angles into a closed outline on the surface; both stamps share one
 * template and differ only in the table they pass.
 */
#include "designs/basic_shapes.h"

#include "platform/core/surface.h"

#include <cmath>
#include <cstddef>

namespace {

// Corners first, then the chain of lines 0-1, on to 2, (on to 3), back to 0.
template <std::size_t N>
void drawOutline(Surface &surface, const double (&turns)[N], double ox, double oy, double size, double angle,
                 double basex, double basey, double aspect)
{
    double x[N], y[N];
    for (std::size_t k = 0; k < N; ++k) {
        // With size 100, angle 0 and aspect 0.5, triangle corner 1 lands about 25 left of the
        // centre and 87 below it.
        x[k] = basex + ox + (aspect * size) * std::cos(angle + turns[k]);
        y[k] = basey + oy + size * std::sin(angle + turns[k]);
    }
    // Must come first: lineTo takes no start point and continues from where this side ends.
    surface.line(x[0], y[0], x[1], y[1]);
    for (std::size_t k = 2; k < N; ++k)
        surface.lineTo(x[k], y[k]);
    surface.lineTo(x[0], y[0]);
}

// The entry count becomes N, so it also sets the number of sides.
constexpr double kTriangleTurns[] = {0, 2.0944, 4.1888};
constexpr double kSquareTurns[] = {0, 1.5708, 3.1416, 4.7124};

} // namespace

void DrawTriangle(Surface &surface, double ox, double oy, double size, double angle, double basex, double basey,
                  double aspect)
{
    drawOutline(surface, kTriangleTurns, ox, oy, size, angle, basex, basey, aspect);
}

void DrawSquare(Surface &surface, double ox, double oy, double size, double angle, double basex, double basey,
                double aspect)
{
    drawOutline(surface, kSquareTurns, ox, oy, size, angle, basex, basey, aspect);
}
