#pragma once
#include "designs/renderer.h"

struct Services;

// A renderer host whose yields and waits go through the run-time services;
// the window adds what it does at a design's entry and record.
RendererHost rendererHostFor(Services &services);
