#pragma once

class QWidget;

// Brings one of the program's windows to the front with the keyboard, when
// the person has asked for it (they started the program again). Qt asks the
// X server with the time of the last event the program saw, which is
// earlier than the moment another window took the keyboard: without a
// window manager the server then ignores the request, and a window manager
// that guards against focus stealing may refuse it. So on X the request is
// made as a person's own ("now", and as a taskbar would ask); elsewhere Qt's
// own request stands.
void bringToFront(QWidget *window);
