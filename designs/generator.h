#pragma once
#include "designs/design_context.h"

// Chooses a fresh random parameter set for the next design: the design
// coefficients P(0)..P(15), the named parameters, the first centre, endx,
// the pen width and, on fast machines, the delay.
void chooseRandomDesign(DesignContext &ctx);
