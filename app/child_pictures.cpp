/*
 * Draws eight simple pictures and finds them by name. childPictures() holds the table of names,
 * captions and colours, and shapeOf() turns a name into one or more paths laid out in the unit
 * square. childIcon() brings the two together: it scales the painter so that the unit square fills
 * the icon, then paints the parts in order with one outline and one fill. A new picture needs both
 * a table entry and a case in shapeOf(), or it is drawn as a diamond.
 */
#include "app/child_pictures.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {
// A five-pointed star in the unit square.
QPainterPath star()
{
    // Ten corners 36 degrees apart, the even ones on the outer radius and the odd ones on the
    // inner. The first angle is -90 degrees, which points up because y grows downwards: k = 0
    // gives (0.5, 0.05).
    QPainterPath p;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? 0.2 : 0.48;
        const double a = -M_PI / 2 + k * M_PI / 5;
        const QPointF at(0.5 + r * std::cos(a), 0.53 + r * std::sin(a));
        // Only the first corner is a move: a lineTo on an empty path would start from (0, 0).
        k ? p.lineTo(at) : p.moveTo(at);
    }
    p.closeSubpath();
    return p;
}

QPainterPath heart()
{
    QPainterPath p;
    // From the bottom tip up the left side to the notch at (0.5, 0.3), then down the right. The
    // right half mirrors the left, each x being 1 minus its twin (0.2 and 0.8), so change both
    // together.
    p.moveTo(0.5, 0.9);
    p.cubicTo(0.1, 0.6, 0.0, 0.35, 0.2, 0.18);
    p.cubicTo(0.35, 0.07, 0.48, 0.15, 0.5, 0.3);
    p.cubicTo(0.52, 0.15, 0.65, 0.07, 0.8, 0.18);
    p.cubicTo(1.0, 0.35, 0.9, 0.6, 0.5, 0.9);
    return p;
}

// The shapes are drawn one part over another, never joined into one path:
// joining paths brings in a large part of Qt's code for four small pictures.
std::vector<QPainterPath> sun()
{
    std::vector<QPainterPath> parts;
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        QPainterPath ray;
        // A ray's base lies 0.2 from the centre, inside the disc of radius 0.25. The disc is added
        // last and so hides the bases and their outlines.
        ray.moveTo(0.5 + 0.2 * std::cos(a - 0.3), 0.5 + 0.2 * std::sin(a - 0.3));
        ray.lineTo(0.5 + 0.48 * std::cos(a), 0.5 + 0.48 * std::sin(a));
        ray.lineTo(0.5 + 0.2 * std::cos(a + 0.3), 0.5 + 0.2 * std::sin(a + 0.3));
        ray.closeSubpath();
        parts.push_back(ray);
    }
    QPainterPath disc;
    disc.addEllipse(QPointF(0.5, 0.5), 0.25, 0.25);
    parts.push_back(disc);
    return parts;
}

QPainterPath house()
{
    QPainterPath p;
    p.moveTo(0.5, 0.08);
    p.lineTo(0.92, 0.46);
    p.lineTo(0.8, 0.46);
    p.lineTo(0.8, 0.9);
    p.lineTo(0.2, 0.9);
    p.lineTo(0.2, 0.46);
    p.lineTo(0.08, 0.46);
    p.closeSubpath();
    return p;
}

std::vector<QPainterPath> flower()
{
    std::vector<QPainterPath> parts;
    for (int k = 0; k < 5; ++k) {
        const double a = -M_PI / 2 + k * 2 * M_PI / 5;
        QPainterPath petal;
        // A petal reaches 0.25 + 0.19 = 0.44 from the centre, which leaves room for the outline
        // inside the square.
        petal.addEllipse(QPointF(0.5 + 0.25 * std::cos(a), 0.5 + 0.25 * std::sin(a)), 0.19, 0.19);
        parts.push_back(petal);
    }
    QPainterPath heart;
    heart.addEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
    parts.push_back(heart);
    return parts;
}

QPainterPath leaf()
{
    QPainterPath p;
    p.moveTo(0.15, 0.85);
    p.cubicTo(0.1, 0.4, 0.4, 0.1, 0.9, 0.1);
    p.cubicTo(0.9, 0.6, 0.6, 0.9, 0.15, 0.85);
    return p;
}

std::vector<QPainterPath> fish()
{
    QPainterPath body, tail;
    tail.moveTo(0.6, 0.5);
    tail.lineTo(0.95, 0.26);
    tail.lineTo(0.95, 0.74);
    tail.closeSubpath();
    body.addEllipse(QPointF(0.42, 0.5), 0.32, 0.2);
    // The tail goes first: its point at x = 0.6 is covered by the body, which reaches x = 0.74.
    return {tail, body};
}

QPainterPath diamond()
{
    QPainterPath p;
    p.moveTo(0.5, 0.05);
    p.lineTo(0.88, 0.5);
    p.lineTo(0.5, 0.95);
    p.lineTo(0.12, 0.5);
    p.closeSubpath();
    return p;
}

// The parts of the picture, drawn in this order.
std::vector<QPainterPath> shapeOf(const QString &name)
{
    if (name == u"star")
        return {star()};
    if (name == u"heart")
        return {heart()};
    if (name == u"sun")
        return sun();
    if (name == u"house")
        return {house()};
    if (name == u"flower")
        return flower();
    if (name == u"leaf")
        return {leaf()};
    if (name == u"fish")
        return fish();
    // Reached by "diamond" and by every name without a case above.
    return {diamond()};
}
} // namespace

const std::vector<ChildPicture> &childPictures()
{
    // Built at the first call and never changed, so pointers into it stay good for the whole run.
    // The first entry is also what childIcon() draws for an unknown name.
    static const std::vector<ChildPicture> pictures = {
        {QStringLiteral("star"), QT_TRANSLATE_NOOP("ChildPicture", "Yellow star"), QColor(250, 210, 30)},
        {QStringLiteral("heart"), QT_TRANSLATE_NOOP("ChildPicture", "Red heart"), QColor(220, 30, 50)},
        {QStringLiteral("sun"), QT_TRANSLATE_NOOP("ChildPicture", "Orange sun"), QColor(250, 140, 20)},
        {QStringLiteral("house"), QT_TRANSLATE_NOOP("ChildPicture", "White house"), QColor(245, 245, 255)},
        {QStringLiteral("flower"), QT_TRANSLATE_NOOP("ChildPicture", "Pink flower"), QColor(250, 120, 200)},
        {QStringLiteral("leaf"), QT_TRANSLATE_NOOP("ChildPicture", "Green leaf"), QColor(40, 170, 60)},
        {QStringLiteral("fish"), QT_TRANSLATE_NOOP("ChildPicture", "Blue fish"), QColor(20, 90, 220)},
        {QStringLiteral("diamond"), QT_TRANSLATE_NOOP("ChildPicture", "Purple diamond"), QColor(130, 40, 170)},
    };
    return pictures;
}

const ChildPicture *childPicture(const QString &name)
{
    for (const ChildPicture &p : childPictures())
        if (p.name == name)
            return &p;
    return nullptr;
}

QString childPictureCaption(const QString &name)
{
    const ChildPicture *p = childPicture(name);
    return p ? QCoreApplication::translate("ChildPicture", p->caption) : QString();
}

QIcon childIcon(const QString &name, int size, qreal ratio)
{
    const ChildPicture *picture = childPicture(name);
    if (!picture)
        picture = &childPictures().front();
    // Real pixels: size 32 at ratio 1.5 makes a pixmap 48 pixels wide. With the ratio set before
    // the painter starts, drawing still counts in the 32 logical ones.
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here lengths are fractions of the icon, the pen's width too: 0.04 of 32 is about 1.3
    // logical pixels.
    p.scale(size, size);
    // A dark outline: the light shapes show on the light blue of the window too.
    p.setPen(QPen(QColor(30, 30, 60), 0.04));
    p.setBrush(picture->colour);
    for (const QPainterPath &part : shapeOf(picture->name))
        p.drawPath(part);
    // Painting must be over before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}
