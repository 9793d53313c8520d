#pragma once
#include <QSize>
#include <optional>

// The size, in device pixels, of a window of the X server the program is
// shown on, found by its id; nothing when there is no such window or the
// program does not run on X. Qt knows nothing of the size of a window it did
// not make, so the server is asked.
std::optional<QSize> x11WindowSize(unsigned long windowId);
