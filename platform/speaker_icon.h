#pragma once
#include <QIcon>

class QStyle;

// The speaker of the buttons that say the word again: the style's
// (QStyle::SP_MediaVolume), as the style draws it. Qt's own styles take the
// icon theme's speaker, else a 16 px picture of Qt's; that picture is read
// here as the PNG it is, where the style would first ask every image-format
// plugin (GIF, ICO, JPEG) whether it reads it, bringing each into the
// program, with libjpeg, for a picture none of them is for.
QIcon speakerIcon(const QStyle &style);
