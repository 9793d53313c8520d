#pragma once

class QWidget;

// How much of the main screen's layout fits its window. The layout keeps
// its twips (1440 to the inch) where the window has the room it was made
// for; where it has less (a small screen, or the screen at 150 % or 200 %
// or with a larger system font, which leave fewer twips), every place, size
// and font of the window's controls is scaled by one factor, so that
// nothing is cut or drawn over another control: the window's twips grow
// by it (twipsPerPixel) and its controls' fonts shrink by it.

// 1 for a window of at least the layout's own size (widthTwips x
// heightTwips at the screen's real twips); otherwise the factor that gives
// it the room the whole layout needs, the counters clear of the answer shown.
double screenFit(double widthTwips, double heightTwips);

// Sets `window`'s factor: its controls are placed again from their twips
// and their fonts scaled from the sizes they were made with. Nothing
// changes when the factor does not.
void applyScreenFit(QWidget *window, double fit);

// A font size given in points for a control of a fitted window (the word
// labels' size chosen for the list): kept as its size at full scale.
void setFittedPointSize(QWidget *control, double points);
