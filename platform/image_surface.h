#pragma once
#include "platform/core/surface.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <functional>

// The drawing surface of a window: everything is drawn into an off-screen
// image that the window copies to the screen (only the part that changed).
// Coordinates are twips; twipsPerPixel is 15 at 96 DPI. Sizes and positions
// are in logical pixels, as the window's layout is; the image itself has the
// screen's device pixels (logical size x devicePixelRatio), so that on a
// scaled screen lines and circles are drawn sharp rather than enlarged.
//
// A surface that is all one colour (just made or cleared) holds no image: a
// full-screen window that shows only controls, such as the main screen at a
// question, costs no backing image until something is drawn on it.
//
// Values far outside the image are clipped here, in double precision, before
// they reach QPainter: the raster engine works in fixed point and misbehaves
// (or takes for ever) on coordinates beyond about 2^24 pixels.
//
// One painter stays open on the image from the first primitive until the
// image is replaced (cleared, resized, rescaled): a design draws thousands of
// small strokes a second, and opening a painter for each, and giving it its
// pen and brush, cost as much as many of the strokes themselves. The raster
// engine writes each stroke into the image at once, so the image can be read
// (copied to the screen) while the painter is open; a copy of it made then is
// a copy of its pixels (Qt's images are so while a painter is open), which
// the strokes that follow leave as they were.
class ImageSurface : public Surface
{
public:
    explicit ImageSurface(QSize pixels, double twipsPerPixel = 15.0, double devicePixelRatio = 1.0);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface &) = delete;
    ImageSurface &operator=(const ImageSurface &) = delete;

    // What was drawn, at device pixels (made on demand for a one-colour surface).
    const QImage &image() const;
    // True while the surface is all one colour and holds no image.
    bool isSolid() const { return m_image.isNull(); }
    QColor solidColour() const { return m_solid; }

    double twipsPerPixel() const override { return m_tpp; }
    double devicePixelRatio() const { return m_dpr; }
    // Logical pixels.
    QSize size() const { return m_size; }
    // New size in logical pixels; what was drawn stays where it was, the new area gets backColor.
    void resize(QSize pixels);
    // The screen's device pixels per logical pixel (a window moved to another
    // screen): what was drawn is kept, scaled.
    void setDevicePixelRatio(double ratio);

    double scaleWidth() const override { return m_size.width() * m_tpp; }
    double scaleHeight() const override { return m_size.height() * m_tpp; }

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
    // The pixels within `margin` of the segment, or of an ellipse's outline, as pieces.
    void markStroke(QPointF a, QPointF b, double margin);
    void markOutline(double cx, double cy, double rx, double ry, double margin);
    void drawPolyEllipse(double cx, double cy, double rx, double ry);

    // The image, made (filled with the solid colour) when something is drawn.
    QImage &canvas() const;
    // The painter open on the image (opened on the first call), with the
    // given pen, and with no brush unless one is given.
    QPainter &painter(const QPen &pen, const QBrush &brush = Qt::NoBrush);
    // Closes the painter before the image is replaced.
    void endPainting();

    mutable QImage m_image;
    // After the image: closed before the image goes.
    QPainter m_painter;
    QColor m_solid;
    QSize m_size;
    double m_tpp;
    double m_dpr;
};

// Clips the segment (x1,y1)-(x2,y2) to the rectangle; false when nothing is left.
bool clipSegment(double &x1, double &y1, double &x2, double &y2, const QRectF &r);
