#pragma once
#include "designs/design_context.h"

// The colour of one step: the colour drift, the three channels of the
// design's colour scheme, the clamps, and ForeColor. Draws nothing, yields
// nothing.
void stepColour(DesignContext &ctx);

// The aspect of one step's circle and shape stamps (when not constant).
void stepAspect(DesignContext &ctx);
