#pragma once
#include "designs/renderer.h"

#include <functional>

class FormWindow;
struct Services;

// A renderer host for a drawing driven by the event loop (DrawingLoop) that
// counts the program's processor time (`workSeconds`, empty on a fake clock)
// and repaints what `window` drew as a design goes to sleep; the window adds
// what it does at a design's entry and record.
RendererHost rendererHostFor(std::function<double()> workSeconds, FormWindow &window);
RendererHost rendererHostFor(Services &services, FormWindow &window);
