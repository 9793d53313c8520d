#pragma once
#include "designs/design_context.h"

// Derives everything the steps of a design need but the parameter set does
// not hold: second colour, delay, reflection, centre lists, background, the
// per-design values, the reseed; records the design in the history. Returns
// false when a nested renderer call asked for a restart during the yield
// after clearing the window: the design is then abandoned before it is
// recorded, and the next one is prepared instead.
bool prepareDesign(DesignContext &ctx);

// The centre lists of tile styles 1 to 5 (the preparation's tiling part);
// tile style 0 and unknown styles leave the lists alone.
void fillTileCentres(DesignContext &ctx);

// How many turned copies a ring design (mirror 4) really draws per pass:
// numofimages, at most 201 (the copy lists end there). The delay of a ring
// design is counted per drawn copy.
double ringCopiesDrawn(const DesignState &s);

// The delay the drawing uses (delaytimeadjusted), in yields per drawn pass,
// from the delay in force (delaytime): a ring design's delay is counted per
// copy drawn. The one place the two are related; delayCopies is the factor
// (1 for a design without a ring, and for a ring without copies).
void adjustDelay(DesignState &s);
double delayCopies(const DesignState &s);
