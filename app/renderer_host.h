#pragma once
#include "designs/renderer.h"

class FormWindow;
struct Services;

// A renderer host whose yields and waits go through the run-time services,
// and that repaints what `window` drew as a design goes to sleep; the window
// adds what it does at a design's entry and record.
RendererHost rendererHostFor(Services &services, FormWindow &window);
