#pragma once
#include "designs/design_context.h"

#include "platform/core/surface.h"

// One step of a scattered-shapes design (designtype other than 0): one solid
// disc, box or triangle at a random place, coloured by where it lies, then
// the pacing yields.
void drawScatteredShape(DesignContext &ctx);

// The colour of a shape whose middle is (cx, cy) twips: rings about the
// window's middle, straight bands or wavy bands, by P(11).
Rgb scatteredColour(const DesignContext &ctx, double cx, double cy);
