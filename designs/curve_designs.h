#pragma once
#include "designs/design_context.h"

// The step's curve value v (twips) from the spiral function spirfunchoice;
// run only for designtype 0. Functions outside 0..5 leave v as it was.
void curveValueStep(DesignContext &ctx);

// Sets drawthisstep; for the curve families (spirfunchoice below 6) clears it
// when |curvescale * v| exceeds 12000 twips, and moves the radius unless it
// is constant. Runs for every designtype.
void drawFlagAndRadius(DesignContext &ctx);

// The drawing of a curve design's step: every centre, every pass, one pass of
// copies each, with the pacing yields before each pass.
void drawCurveDesign(DesignContext &ctx);
