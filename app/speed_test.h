#pragma once

struct Services;

// Seconds one yield with nothing to do takes on this computer: the unit of
// the drawing delay when the program sleeps through it. Idle yields at
// start-up are as cheap as they get, so the delay errs on the slow side; the
// bounds keep a disturbed measurement from making it silly.
double measureYieldSeconds(Services &services);
