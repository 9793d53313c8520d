#pragma once

struct Services;

// Seconds one yield with nothing to do takes on this computer, measured so
// that it comes out nearly the same on every start (the benchmarks set it
// beside the drawing delay's fixed unit); the bounds keep a disturbed
// measurement from making it silly.
double measureYieldSeconds(Services &services);
