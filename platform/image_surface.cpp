#include "platform/image_surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
QColor toQColor(Rgb c) { return QColor(qBound(0, c.r, 255), qBound(0, c.g, 255), qBound(0, c.b, 255)); }

// Ellipses larger than this (pixels) are drawn as a clipped polygon instead
// of handing QPainter a shape millions of pixels across.
constexpr double kLargeRadius = 100000.0;
constexpr int kPolygonSides = 720;
constexpr int kMaxPen = 1000;
// A stroke is told to the window as pieces about this long (pixels), each
// with the pen around it: the window then copies to the screen only the
// parts a long diagonal line or a large circle's outline crosses, not the
// whole rectangle around it.
constexpr double kPieceLength = 48;
// An outline no larger than this across (pixels) is told as one rectangle.
constexpr double kSmallOutline = 64;
// Outlines are followed by chords that stray from them by at most this (pixels).
constexpr double kChordSag = 1;
constexpr int kMostChords = 4096;

QString qtFamily(const std::string &family)
{
    // The old bitmap dialog font has no metric twin: use the default sans font.
    if (family == "MS Sans Serif")
        return QStringLiteral("Sans Serif");
    return QString::fromStdString(family);
}
} // namespace

ImageSurface::ImageSurface(QSize pixels, double twipsPerPixel, double devicePixelRatio)
    : m_solid(toQColor(backColor)), m_size(pixels.expandedTo(QSize(1, 1))),
      m_tpp(twipsPerPixel > 0 ? twipsPerPixel : 15.0), m_dpr(devicePixelRatio >= 1 ? devicePixelRatio : 1.0)
{
}

ImageSurface::~ImageSurface() { endPainting(); }

// Creates the image on first use, filled with m_solid at the current size and ratio, so those must
// be set before the call. A width of 101 at ratio 1.5 needs 151.5 device pixels and gets 152.
QImage &ImageSurface::canvas() const
{
    if (m_image.isNull()) {
        const QSize device(int(std::ceil(m_size.width() * m_dpr)), int(std::ceil(m_size.height() * m_dpr)));
        m_image = QImage(device, QImage::Format_RGB32);
        m_image.setDevicePixelRatio(m_dpr);
        m_image.fill(m_solid);
    }
    return m_image;
}

// Asking for the image of a one-colour surface allocates it.
const QImage &ImageSurface::image() const { return canvas(); }

QPainter &ImageSurface::painter(const QPen &pen, const QBrush &brush)
{
    if (!m_painter.isActive())
        m_painter.begin(&canvas());
    // The painter passes over a pen equal to the one it has; a brush it
    // compares only by identity, so that is done here.
    m_painter.setPen(pen);
    if (m_painter.brush() != brush)
        m_painter.setBrush(brush);
    return m_painter;
}

void ImageSurface::endPainting()
{
    if (m_painter.isActive())
        m_painter.end();
}

void ImageSurface::resize(QSize pixels)
{
    pixels = pixels.expandedTo(QSize(1, 1));
    if (pixels == m_size)
        return;
    // A one-colour surface stays one colour unless the new area gets another.
    const bool keep = !m_image.isNull() || m_solid != toQColor(backColor);
    endPainting();
    const QImage old = keep ? canvas() : QImage();
    m_size = pixels;
    m_image = QImage();
    if (keep) {
        m_solid = toQColor(backColor);
        // QPainter works in logical pixels on an image with a pixel ratio.
        QPainter p(&canvas());
        p.drawImage(0, 0, old);
    }
    markDirty(QRectF(QPointF(0, 0), QSizeF(m_size)));
}

void ImageSurface::setDevicePixelRatio(double ratio)
{
    ratio = ratio >= 1 ? ratio : 1.0;
    if (ratio == m_dpr)
        return;
    endPainting();
    const QImage old = m_image;
    m_dpr = ratio;
    m_image = QImage();
    if (!old.isNull()) {
        QPainter p(&canvas());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(0, 0), QSizeF(m_size)), old);
    }
    markDirty(QRectF(QPointF(0, 0), QSizeF(m_size)));
}

int ImageSurface::penWidth() const { return qBound(1, drawWidth, kMaxPen); }

QRectF ImageSurface::viewPixels(double margin) const
{
    return QRectF(-margin, -margin, m_size.width() + 2 * margin, m_size.height() + 2 * margin);
}

void ImageSurface::markDirty(const QRectF &pixels)
{
    if (!onDirty)
        return;
    // Rounded outwards, so partly covered pixels count, then cut to the surface; changes wholly
    // outside are not reported.
    const QRect r = pixels.toAlignedRect().intersected(QRect(QPoint(0, 0), m_size));
    if (!r.isEmpty())
        onDirty(r);
}

void ImageSurface::markStroke(QPointF a, QPointF b, double margin)
{
    if (!onDirty)
        return;
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const int pieces = int(std::min(std::ceil(length / kPieceLength), double(kMostChords)));
    QPointF from = a;
    for (int k = 1; k <= pieces; ++k) {
        const QPointF to = k == pieces ? b : a + (b - a) * (double(k) / pieces);
        markDirty(QRectF(from, to).normalized().adjusted(-margin, -margin, margin + 1, margin + 1));
        from = to;
    }
    if (pieces == 0)
        markDirty(QRectF(a, a).adjusted(-margin, -margin, margin + 1, margin + 1));
}

void ImageSurface::markOutline(double cx, double cy, double rx, double ry, double margin)
{
    if (!onDirty)
        return;
    // An ellipse is a circle stretched by at most its larger radius, so a
    // chord over an angle d strays from it by at most that radius times
    // d^2 / 8. The painter's curves stray a little too (a few ten-thousandths
    // of the radius), and its pixels a pixel more: the margin says so.
    const double larger = std::max(rx, ry);
    const double perimeter = 2 * M_PI * std::sqrt((rx * rx + ry * ry) / 2);
    const double chords = std::clamp(std::max(2 * M_PI / std::sqrt(8 * kChordSag / larger), perimeter / kPieceLength),
                                     8.0, double(kMostChords));
    const int n = int(std::ceil(chords));
    margin += kChordSag + 1 + 3e-4 * larger;
    const QRectF view = viewPixels(0);
    QPointF from(cx + rx, cy);
    for (int k = 1; k <= n; ++k) {
        const double angle = 2 * M_PI * k / n;
        const QPointF to(cx + rx * std::cos(angle), cy + ry * std::sin(angle));
        const QRectF piece = QRectF(from, to).normalized().adjusted(-margin, -margin, margin + 1, margin + 1);
        if (piece.intersects(view))
            markDirty(piece);
        from = to;
    }
}

void ImageSurface::drawClear(Rgb colour)
{
    // One colour needs no image: the window paints it directly.
    m_solid = toQColor(colour);
    endPainting();
    m_image = QImage();
    markDirty(QRectF(QPointF(0, 0), QSizeF(m_size)));
}

// Cuts the segment to r in place, or returns false with the ends unchanged when none of it is
// inside. For x from -10 to 30 and r from 0 to 20, the left edge gives t0 = 10 / 40 = 0.25 and the
// right edge t1 = 30 / 40 = 0.75, so the ends become 0 and 20.
bool clipSegment(double &x1, double &y1, double &x2, double &y2, const QRectF &r)
{
    // Liang-Barsky: the parameter range [t0, t1] of the segment inside r.
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - r.left(), r.right() - x1, y1 - r.top(), r.bottom() - y1};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this pair of edges: there is no crossing to divide by, only a test of which
        // side the segment is on.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both new ends are measured from the old start, which the next lines overwrite.
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

void ImageSurface::drawLine(double x1, double y1, double x2, double y2)
{
    const int w = penWidth();
    x1 /= m_tpp, y1 /= m_tpp, x2 /= m_tpp, y2 /= m_tpp;
    if (!clipSegment(x1, y1, x2, y2, viewPixels(w + 2)))
        return;
    QPainter &p = painter(QPen(toQColor(foreColor), w, Qt::SolidLine, w > 1 ? Qt::RoundCap : Qt::SquareCap, Qt::RoundJoin));
    const QPointF a(std::floor(x1 + 0.5), std::floor(y1 + 0.5)), b(std::floor(x2 + 0.5), std::floor(y2 + 0.5));
    p.drawLine(a, b);
    markStroke(a, b, w);
}

void ImageSurface::drawBox(double x1, double y1, double x2, double y2, bool filled)
{
    const int w = penWidth();
    const QRectF view = viewPixels(w + 2);
    auto px = [&](double t, double lo, double hi) { return std::floor(qBound(lo, t / m_tpp, hi) + 0.5); };
    const double l = px(std::min(x1, x2), view.left(), view.right()), r = px(std::max(x1, x2), view.left(), view.right());
    const double t = px(std::min(y1, y2), view.top(), view.bottom()), b = px(std::max(y1, y2), view.top(), view.bottom());
    const QRectF corners(QPointF(l, t), QPointF(r, b));
    if (filled) {
        // A filled box covers both corner pixels, and the pen's width around its edge.
        const double half = (w - 1) / 2.0;
        if (!m_painter.isActive())
            m_painter.begin(&canvas());
        m_painter.fillRect(corners.adjusted(-std::floor(half), -std::floor(half), 1 + std::ceil(half), 1 + std::ceil(half)),
                   toQColor(foreColor));
    } else {
        painter(QPen(toQColor(foreColor), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)).drawRect(corners);
        // Its four sides; the pen's mitred corners reach out as far as its
        // width where a flat box folds back on itself.
        markStroke(corners.topLeft(), corners.topRight(), 2 * w);
        markStroke(corners.topRight(), corners.bottomRight(), 2 * w);
        markStroke(corners.bottomRight(), corners.bottomLeft(), 2 * w);
        markStroke(corners.bottomLeft(), corners.topLeft(), 2 * w);
        return;
    }
    markDirty(corners.adjusted(-w, -w, w + 1, w + 1));
}

void ImageSurface::drawEllipse(double cx, double cy, double rx, double ry)
{
    const int w = penWidth();
    cx /= m_tpp, cy /= m_tpp, rx /= m_tpp, ry /= m_tpp;
    const QRectF bounds(cx - rx - w, cy - ry - w, 2 * (rx + w), 2 * (ry + w));
    if (!bounds.intersects(viewPixels(0)))
        return;
    if (rx > kLargeRadius || ry > kLargeRadius) {
        drawPolyEllipse(cx, cy, rx, ry);
        return;
    }
    const QPen pen(toQColor(foreColor), w);
    QPainter &p = fillStyle == 0 ? painter(pen, toQColor(fillColor)) : painter(pen);
    p.drawEllipse(QPointF(cx, cy), rx, ry);
    if (fillStyle == 0 || 2 * std::max(rx, ry) <= kSmallOutline)
        markDirty(bounds);
    else
        markOutline(cx, cy, rx, ry, w);
}

void ImageSurface::drawPolyEllipse(double cx, double cy, double rx, double ry)
{
    // Huge circles only ever come from absurd values: an outline of short
    // clipped chords is enough, and a solid one that covers the whole image
    // fills it.
    const int w = penWidth();
    QPainter &p = painter(QPen(toQColor(foreColor), w));
    if (fillStyle == 0) {
        const QRectF v = viewPixels(0);
        auto inside = [&](QPointF q) {
            const double u = (q.x() - cx) / rx, t = (q.y() - cy) / ry;
            return u * u + t * t <= 1.0;
        };
        if (inside(v.topLeft()) && inside(v.topRight()) && inside(v.bottomLeft()) && inside(v.bottomRight()))
            p.fillRect(QRectF(QPointF(0, 0), QSizeF(m_size)), toQColor(fillColor));
    }
    const QRectF view = viewPixels(w + 2);
    for (int k = 0; k < kPolygonSides; ++k) {
        const double a0 = 2 * M_PI * k / kPolygonSides, a1 = 2 * M_PI * (k + 1) / kPolygonSides;
        double x1 = cx + rx * std::cos(a0), y1 = cy + ry * std::sin(a0);
        double x2 = cx + rx * std::cos(a1), y2 = cy + ry * std::sin(a1);
        if (clipSegment(x1, y1, x2, y2, view))
            p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    markDirty(QRectF(QPointF(0, 0), QSizeF(m_size)));
}

void ImageSurface::drawText(double x, double y, const std::string &utf8, double &width, double &lineHeight)
{
    QFont font(qtFamily(m_fontFamily));
    font.setPointSizeF(m_fontSize > 0 && m_fontSize < 500 ? m_fontSize : 8.25);
    const QFontMetricsF fm(font, &canvas());
    const QString text = QString::fromStdString(utf8);
    width = fm.horizontalAdvance(text) * m_tpp;
    lineHeight = fm.height() * m_tpp;
    const double px = x / m_tpp, py = y / m_tpp;
    if (!viewPixels(0).intersects(QRectF(px, py, width / m_tpp + 1, fm.height())))
        return;
    QPainter &p = painter(QPen(toQColor(foreColor)));
    p.setFont(font);
    p.drawText(QPointF(px, py + fm.ascent()), text);
    markDirty(QRectF(px, py, width / m_tpp + 2, fm.height() + 1));
}
