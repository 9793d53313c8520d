#pragma once

class QWidget;

// Shows a window over every monitor at once, as a screen saver is shown.
// On X11 the window spans the whole desktop (the union of the monitors) and,
// like any screen saver there, is placed by the program itself rather than
// by the window manager (which would fit a full-screen window to one
// monitor); it takes the keyboard, so that any key reaches it. Elsewhere
// (Wayland, where no window may span outputs) it is full screen on the
// primary screen.
void showOverEveryScreen(QWidget *window);
