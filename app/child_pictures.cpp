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
    QPainterPath p;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? 0.2 : 0.48;
        const double a = -M_PI / 2 + k * M_PI / 5;
        const QPointF at(0.5 + r * std::cos(a), 0.53 + r * std::sin(a));
        k ? p.lineTo(at) : p.moveTo(at);
    }
    p.closeSubpath();
    return p;
}

QPainterPath heart()
{
    QPainterPath p;
    p.moveTo(0.5, 0.9);
    p.cubicTo(0.1, 0.6, 0.0, 0.35, 0.2, 0.18);
    p.cubicTo(0.35, 0.07, 0.48, 0.15, 0.5, 0.3);
    p.cubicTo(0.52, 0.15, 0.65, 0.07, 0.8, 0.18);
    p.cubicTo(1.0, 0.35, 0.9, 0.6, 0.5, 0.9);
    return p;
}

QPainterPath sun()
{
    QPainterPath p;
    p.addEllipse(QPointF(0.5, 0.5), 0.24, 0.24);
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        QPainterPath ray;
        const QPointF tip(0.5 + 0.48 * std::cos(a), 0.5 + 0.48 * std::sin(a));
        const QPointF left(0.5 + 0.3 * std::cos(a - 0.25), 0.5 + 0.3 * std::sin(a - 0.25));
        const QPointF right(0.5 + 0.3 * std::cos(a + 0.25), 0.5 + 0.3 * std::sin(a + 0.25));
        ray.moveTo(left);
        ray.lineTo(tip);
        ray.lineTo(right);
        ray.closeSubpath();
        p.addPath(ray);
    }
    return p.simplified();
}

QPainterPath moon()
{
    QPainterPath whole, bite;
    whole.addEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
    bite.addEllipse(QPointF(0.7, 0.4), 0.36, 0.36);
    return whole.subtracted(bite);
}

QPainterPath flower()
{
    QPainterPath p;
    for (int k = 0; k < 5; ++k) {
        const double a = -M_PI / 2 + k * 2 * M_PI / 5;
        p.addEllipse(QPointF(0.5 + 0.24 * std::cos(a), 0.5 + 0.24 * std::sin(a)), 0.2, 0.2);
    }
    return p.simplified();
}

QPainterPath leaf()
{
    QPainterPath p;
    p.moveTo(0.15, 0.85);
    p.cubicTo(0.1, 0.4, 0.4, 0.1, 0.9, 0.1);
    p.cubicTo(0.9, 0.6, 0.6, 0.9, 0.15, 0.85);
    return p;
}

QPainterPath fish()
{
    QPainterPath body, tail;
    body.addEllipse(QPointF(0.42, 0.5), 0.32, 0.2);
    tail.moveTo(0.68, 0.5);
    tail.lineTo(0.95, 0.28);
    tail.lineTo(0.95, 0.72);
    tail.closeSubpath();
    return body.united(tail);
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

QPainterPath shapeOf(const QString &name)
{
    if (name == u"star")
        return star();
    if (name == u"heart")
        return heart();
    if (name == u"sun")
        return sun();
    if (name == u"moon")
        return moon();
    if (name == u"flower")
        return flower();
    if (name == u"leaf")
        return leaf();
    if (name == u"fish")
        return fish();
    return diamond();
}
} // namespace

const std::vector<ChildPicture> &childPictures()
{
    static const std::vector<ChildPicture> pictures = {
        {QStringLiteral("star"), QT_TRANSLATE_NOOP("ChildPicture", "Yellow star"), QColor(250, 210, 30)},
        {QStringLiteral("heart"), QT_TRANSLATE_NOOP("ChildPicture", "Red heart"), QColor(220, 30, 50)},
        {QStringLiteral("sun"), QT_TRANSLATE_NOOP("ChildPicture", "Orange sun"), QColor(250, 140, 20)},
        {QStringLiteral("moon"), QT_TRANSLATE_NOOP("ChildPicture", "White moon"), QColor(245, 245, 255)},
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
    QPixmap pixmap(qRound(size * ratio), qRound(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size, size);
    // A dark outline: the light shapes show on the light blue of the window too.
    p.setPen(QPen(QColor(30, 30, 60), 0.04));
    p.setBrush(picture->colour);
    p.drawPath(shapeOf(picture->name));
    p.end();
    return QIcon(pixmap);
}
