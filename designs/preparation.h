#pragma once
#include "designs/design_context.h"

// Derives everything the steps of a design need but the parameter set does
// not hold: second colour, delay, reflection, centre lists, background, the
// per-design values, the reseed; records the design in the history.
void prepareDesign(DesignContext &ctx);

// The centre lists of tile styles 1 to 5 (the preparation's tiling part);
// tile style 0 and unknown styles leave the lists alone.
void fillTileCentres(DesignContext &ctx);

