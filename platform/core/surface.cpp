/*
 * Turns drawing calls into backend primitives. Shapes and clears are also reported to the watcher,
 * before the current position moves, so it still sees the old one. A shape with a non-finite value
 * is neither drawn nor reported, yet the position still moves.
 */
#include "platform/core/surface.h"

#include <cmath>

namespace {
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
} // namespace

void circleRadii(double radius, double aspect, double &rx, double &ry)
{
    const double r = std::fabs(radius);
    const double a = std::fabs(aspect);
    // Radius 100 with aspect 0.5 gives rx 100 and ry 50; with aspect 2 it gives rx 50 and ry 100.
    if (a <= 1.0) {
        rx = r;
        ry = r * a;
    } else {
        ry = r;
        rx = r / a;
    }
}

void Surface::cls() { clear(true); }

void Surface::clsUnseen() { clear(false); }

void Surface::clear(bool seen)
{
    drawClear(backColor);
    if (watcher && seen)
        watcher->cleared(*this, backColor);
    else if (watcher)
        watcher->clearedUnseen(*this, backColor);
    currentX = 0;
    currentY = 0;
}

void Surface::line(double x1, double y1, double x2, double y2)
{
    if (finite(x1, y1) && finite(x2, y2)) {
        drawLine(x1, y1, x2, y2);
        if (watcher)
            watcher->lineDrawn(*this, x1, y1, x2, y2);
    }
    currentX = x2;
    currentY = y2;
}

void Surface::box(double x1, double y1, double x2, double y2, bool filled)
{
    if (finite(x1, y1) && finite(x2, y2)) {
        drawBox(x1, y1, x2, y2, filled);
        if (watcher)
            watcher->boxDrawn(*this, x1, y1, x2, y2, filled);
    }
    currentX = x2;
    currentY = y2;
}

void Surface::circle(double x, double y, double radius, double aspect)
{
    double rx = 0, ry = 0;
    // A NaN aspect draws as a round circle; a NaN radius reaches rx and ry and fails the check
    // below.
    circleRadii(radius, std::isnan(aspect) ? 1.0 : aspect, rx, ry);
    if (finite(x, y) && finite(rx, ry)) {
        drawEllipse(x, y, rx, ry);
        if (watcher)
            watcher->ellipseDrawn(*this, x, y, rx, ry);
    }
    currentX = x;
    currentY = y;
}

void Surface::print(const std::string &utf8, bool newline)
{
    double width = 0, lineHeight = 0;
    // An earlier call may have left the position NaN or infinite; text then starts at 0 on that
    // axis.
    const double x = std::isfinite(currentX) ? currentX : 0.0;
    const double y = std::isfinite(currentY) ? currentY : 0.0;
    drawText(x, y, utf8, width, lineHeight);
    if (newline) {
        currentX = 0;
        currentY = y + lineHeight;
    } else {
        currentX = x + width;
        currentY = y;
    }
}

void Surface::setFont(const std::string &family, double pointSize)
{
    m_fontFamily = family;
    m_fontSize = pointSize;
}
