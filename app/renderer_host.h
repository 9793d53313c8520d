#pragma once
#include "designs/renderer.h"

class FormWindow;
struct Services;

// A renderer host for a drawing driven by the event loop (DrawingLoop) that
// counts the program's processor time and repaints what `window` drew as a
// design goes to sleep; the window adds what it does at a design's entry and
// record.
RendererHost rendererHostFor(Services &services, FormWindow &window);
