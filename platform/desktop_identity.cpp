#include "platform/desktop_identity.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QXmlStreamReader>

QString desktopId() { return QStringLiteral("io.github.quillmere.Quillmere"); }

namespace {
// Gives the program its icon once the first window has been painted:
// finding the icon in the theme and drawing the built-in one takes about as
// long as putting up the introduction screen, which is not to wait for it.
// A window's icon may come a moment after the window itself.
class IconAfterFirstPaint : public QObject
{
public:
    explicit IconAfterFirstPaint(QGuiApplication &app) : QObject(&app) { app.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // After the paint, back in the event loop.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QGuiApplication::setWindowIcon(programIcon());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_done = false;
};
} // namespace

void setDesktopIdentity(QGuiApplication &app, const QString &version)
{
    // The Wayland app id is the desktop file's name; the X11 class
    // (WM_CLASS: instance "quillmere", class ...) is the application's
    // name, read when the first window is made.
    QGuiApplication::setDesktopFileName(desktopId());
    QCoreApplication::setApplicationName(desktopId());
    app.setApplicationVersion(version);
    new IconAfterFirstPaint(app);
}

QImage drawIconPicture(const QByteArray &svg, int side)
{
    QXmlStreamReader xml(svg);
    QImage image;
    QPainter p;
    double strokeWidth = 1;
    const auto number = [&xml](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
    const auto colour = [&xml](const char *name) { return QColor(xml.attributes().value(QLatin1String(name))); };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView element = xml.name();
        if (element == QLatin1String("svg")) {
            // The view box's units are mapped onto the square image.
            const QStringList box = xml.attributes().value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '));
            const double w = box.value(2).toDouble(), h = box.value(3).toDouble();
            if (box.size() != 4 || !(w > 0) || !(h > 0) || side <= 0 || side > 4096)
                return QImage();
            image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            p.begin(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(side / w, side / h);
            p.translate(-box.value(0).toDouble(), -box.value(1).toDouble());
        } else if (!p.isActive()) {
            return QImage();
        } else if (element == QLatin1String("rect")) {
            const double r = number("rx");
            p.setPen(Qt::NoPen);
            p.setBrush(colour("fill"));
            p.drawRoundedRect(QRectF(number("x"), number("y"), number("width"), number("height")), r, r);
        } else if (element == QLatin1String("g")) {
            if (xml.attributes().hasAttribute(QLatin1String("stroke-width")))
                strokeWidth = number("stroke-width");
        } else if (element == QLatin1String("ellipse")) {
            p.setPen(QPen(colour("stroke"), strokeWidth));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(number("cx"), number("cy")), number("rx"), number("ry"));
        }
    }
    if (xml.hasError())
        return QImage();
    return image;
}

QIcon programIcon()
{
    QIcon themed = QIcon::fromTheme(desktopId());
    // A theme may list the icon yet be unable to draw it (an SVG without
    // Qt's SVG support): only an icon that draws is used.
    if (!themed.isNull() && !themed.pixmap(32).isNull())
        return themed;
    QFile file(QStringLiteral(":/quillmere/program-icon.svg"));
    if (!file.open(QIODevice::ReadOnly))
        return themed;
    // Drawn once, at the largest size a window shows, and scaled down for
    // the rest: drawing the picture costs more than the program's start can
    // spare for every size.
    const QImage large = drawIconPicture(file.readAll(), 128);
    if (large.isNull())
        return themed;
    QIcon built;
    built.addPixmap(QPixmap::fromImage(large));
    for (const int side : {64, 48, 32, 24, 16})
        built.addPixmap(QPixmap::fromImage(large.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return built;
}
