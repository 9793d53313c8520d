#pragma once
#include <QWidget>

// Windows and controls are placed in twips: 1440 to the inch at the
// screen's logical DPI, so 15 to the pixel at 96 DPI. A window too small
// for its layout may have more twips to the pixel (this property of the
// window, below 1, divides the pixels' size in twips): its layout is then
// drawn smaller as a whole.
inline constexpr char kTwipsFitProperty[] = "twipsFit";
double twipsPerPixel(const QWidget *widget);

// Places a control at (left, top) with the size (width x height), in twips,
// and remembers the twips so that later moves keep the exact values.
void placeTwips(QWidget *w, double left, double top, double width, double height);
void moveTwips(QWidget *w, double left, double top);
double leftTwips(const QWidget *w);
double topTwips(const QWidget *w);
