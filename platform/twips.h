#pragma once
#include <QWidget>

// Windows and controls are placed in twips: 1440 to the inch at the
// screen's logical DPI, so 15 to the pixel at 96 DPI.
double twipsPerPixel(const QWidget *widget);

// Places a control at (left, top) with the size (width x height), in twips,
// and remembers the twips so that later moves keep the exact values.
void placeTwips(QWidget *w, double left, double top, double width, double height);
void moveTwips(QWidget *w, double left, double top);
double leftTwips(const QWidget *w);
double topTwips(const QWidget *w);
