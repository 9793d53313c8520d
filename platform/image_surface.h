#pragma once
#include "platform/core/surface.h"

#include <QImage>
#include <QRect>
#include <functional>

// The drawing surface of a window: everything is drawn into an off-screen
// image that the window copies to the screen (only the part that changed).
// Coordinates are twips; twipsPerPixel is 15 at 96 DPI.
//
// Values far outside the image are clipped here, in double precision, before
// they reach QPainter: the raster engine works in fixed point and misbehaves
// (or takes for ever) on coordinates beyond about 2^24 pixels.
class ImageSurface : public Surface
{
public:
    explicit ImageSurface(QSize pixels, double twipsPerPixel = 15.0);

    const QImage &image() const { return m_image; }
    double twipsPerPixel() const { return m_tpp; }
    // New size in pixels; what was drawn stays where it was, the new area gets backColor.
    void resize(QSize pixels);

    double scaleWidth() const override { return m_image.width() * m_tpp; }
    double scaleHeight() const override { return m_image.height() * m_tpp; }

    // Called with the pixel rectangle that each operation changed.
    std::function<void(const QRect &)> onDirty;

protected:
    void drawClear(Rgb colour) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2, bool filled) override;
    void drawEllipse(double cx, double cy, double rx, double ry) override;
    void drawText(double x, double y, const std::string &utf8, double &width, double &lineHeight) override;

private:
    int penWidth() const;
    QRectF viewPixels(double margin) const;
    void markDirty(const QRectF &pixels);
    void drawPolyEllipse(double cx, double cy, double rx, double ry);

    QImage m_image;
    double m_tpp;
};

// Clips the segment (x1,y1)-(x2,y2) to the rectangle; false when nothing is left.
bool clipSegment(double &x1, double &y1, double &x2, double &y2, const QRectF &r);
