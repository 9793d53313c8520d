/*
 * Returns the style's own speaker icon, except when a fusion or windows style finds none in the
 * icon theme: then Qt's built-in PNG is decoded directly.
 */
#include "platform/speaker_icon.h"

#include <QImageReader>
#include <QPixmap>
#include <QStyle>

QIcon speakerIcon(const QStyle &style)
{
    const QString name = style.name();
    const bool qtsOwn = name == QLatin1String("fusion") || name == QLatin1String("windows");
    if (!qtsOwn || !QIcon::fromTheme(QStringLiteral("audio-volume-medium")).isNull())
        return style.standardIcon(QStyle::SP_MediaVolume);
    QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/media-volume-16.png"),
                        QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    // If the picture cannot be read, the style's slower route still supplies an icon.
    if (picture.isNull())
        return style.standardIcon(QStyle::SP_MediaVolume);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}
