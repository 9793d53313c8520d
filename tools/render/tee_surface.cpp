/*
 * Repeats each drawing call on the added targets, so one run of the engine feeds them all.
 * Colours, fill, pen and position are pushed just before each primitive, while the font travels
 * separately, when it is set or a target is added.
 */
#include "tools/render/tee_surface.h"

void TeeSurface::addTarget(TeeTarget &target)
{
    // sync() leaves the font out, so a target added after setFont() has to catch up here.
    target.surface().setFont(m_fontFamily, m_fontSize);
    // Only the pointer is kept, so the target must outlive all drawing and font changes made
    // through this surface.
    m_targets.push_back(&target);
}

void TeeSurface::setFont(const std::string &family, double pointSize)
{
    Surface::setFont(family, pointSize);
    for (TeeTarget *t : m_targets)
        t->surface().setFont(family, pointSize);
}

// Copies one way: whatever a target changes in these fields itself is overwritten at the next
// primitive.
void TeeSurface::sync(Surface &target) const
{
    target.backColor = backColor;
    target.foreColor = foreColor;
    target.fillColor = fillColor;
    target.fillStyle = fillStyle;
    target.drawWidth = drawWidth;
    target.currentX = currentX;
    target.currentY = currentY;
}

void TeeSurface::drawClear(Rgb colour)
{
    for (TeeTarget *t : m_targets) {
        sync(t->surface());
        t->clear(colour);
    }
}

void TeeSurface::drawLine(double x1, double y1, double x2, double y2)
{
    for (TeeTarget *t : m_targets) {
        sync(t->surface());
        t->line(x1, y1, x2, y2);
    }
}

void TeeSurface::drawBox(double x1, double y1, double x2, double y2, bool filled)
{
    for (TeeTarget *t : m_targets) {
        sync(t->surface());
        t->box(x1, y1, x2, y2, filled);
    }
}

void TeeSurface::drawEllipse(double cx, double cy, double rx, double ry)
{
    for (TeeTarget *t : m_targets) {
        sync(t->surface());
        t->ellipse(cx, cy, rx, ry);
    }
}

void TeeSurface::drawText(double x, double y, const std::string &utf8, double &width, double &lineHeight)
{
    // With no targets the text measures 0 by 0.
    width = 0;
    lineHeight = 0;
    bool first = true;
    for (TeeTarget *t : m_targets) {
        sync(t->surface());
        double w = 0, h = 0;
        t->text(x, y, utf8, w, h);
        // If two targets measure 400 and 380 twips, the caller gets 400.
        if (first) {
            width = w;
            lineHeight = h;
            first = false;
        }
    }
}
