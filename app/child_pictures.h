#pragma once
#include <QColor>
#include <QIcon>
#include <QString>
#include <vector>

// The pictures a child can be known by on the introduction screen: simple
// shapes, each in a colour of its own, that a child who cannot read yet
// tells apart.
struct ChildPicture
{
    QString name;        // kept in the settings: "star"
    const char *caption; // what it is called, for the tooltip and a screen reader (translated)
    QColor colour;
};

const std::vector<ChildPicture> &childPictures();
// The picture of this name, or null.
const ChildPicture *childPicture(const QString &name);
// The translated caption of the picture: "Yellow star".
QString childPictureCaption(const QString &name);

// The picture drawn `size` pixels square (at the screen's device pixel
// ratio `ratio`), on a transparent ground.
QIcon childIcon(const QString &name, int size, qreal ratio = 1);
