/*
 * Converts twips to whole pixels at the widget's DPI and its window's fit, and keeps the unrounded
 * twips as properties of the widget.
 */
#include "platform/twips.h"

#include <cmath>

double twipsPerPixel(const QWidget *widget)
{
    const double dpi = widget ? widget->logicalDpiX() : 96.0;
    const double tpp = dpi > 0 ? 1440.0 / dpi : 15.0;
    const double fit = widget ? widget->window()->property(kTwipsFitProperty).toDouble() : 0;
    // At 96 DPI a fit of 0.75 gives 15 / 0.75 = 20 twips to the pixel; an unset property reads as
    // 0 and keeps 15.
    return fit > 0 && fit < 1 ? tpp / fit : tpp;
}

static int toPixels(double twips, double tpp) { return int(std::lround(twips / tpp)); }

void placeTwips(QWidget *w, double left, double top, double width, double height)
{
    const double tpp = twipsPerPixel(w);
    w->setProperty("twipsWidth", width);
    w->setProperty("twipsHeight", height);
    w->resize(toPixels(width, tpp), toPixels(height, tpp));
    moveTwips(w, left, top);
}

void moveTwips(QWidget *w, double left, double top)
{
    const double tpp = twipsPerPixel(w);
    w->setProperty("twipsLeft", left);
    w->setProperty("twipsTop", top);
    w->move(toPixels(left, tpp), toPixels(top, tpp));
}

double leftTwips(const QWidget *w) { return w->property("twipsLeft").toDouble(); }
double topTwips(const QWidget *w) { return w->property("twipsTop").toDouble(); }
