#pragma once
#include <QIcon>
#include <QImage>
#include <QString>

class QGuiApplication;

// The name under which the desktop knows the program: its menu entry
// (io.github.quillmere.Quillmere.desktop), its icon in the icon theme, the
// Wayland app id and the X11 class of its windows. Docks and task bars match
// a window to its menu entry and icon by this name.
QString desktopId();

// Gives every window of the program the desktop's name for it and, once the
// first window has been painted, the program's icon.
void setDesktopIdentity(QGuiApplication &app, const QString &version);

// The program's icon: the icon theme's, or, where the theme has none or
// cannot draw it (no SVG support installed), the one built into the program.
QIcon programIcon();

// The built-in icon, drawn at `side` pixels square from a picture in the
// program's own plain SVG (a rounded tile and outlined ellipses, what the
// icon maker writes). A picture it cannot read gives a null image.
QImage drawIconPicture(const QByteArray &svg, int side);
