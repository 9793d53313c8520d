#pragma once
#include "designs/design_context.h"

// One step of a spiral-circle design (spirfunchoice 6 or more): the reseed
// test with its new heading and bounce, the drift of the wandering point,
// then every centre and pass handed to the copies and stamps.
void drawSpiralCircleStep(DesignContext &ctx);
