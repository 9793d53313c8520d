#pragma once
#include "designs/pacer.h"

// The "-" and "+" keys. "-" makes each pass of the running design take about
// a quarter longer than it does now, up to kSlowestPassSeconds; "+" a quarter
// less, down to what the drawing budget allows, where the delay ends.
// Neither ever moves the pace the other way. The change is made to the delay
// in force (delaytime, and delaytimeadjusted that the drawing uses), so a
// design drawn again keeps it.
void slowerPace(Pacer &pacer);
void fasterPace(Pacer &pacer);

// Each press changes the time of a pass by this factor.
constexpr double kPaceStep = 1.25;
// Slower than this a design seems to stand still.
constexpr double kSlowestPassSeconds = 0.25;
