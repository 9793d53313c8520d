#pragma once
#include "tools/render/render_args.h"

#include <cstdint>
#include <string>

class Surface;
struct DesignState;

// Reads a design file into a fresh parameter set, ready to be drawn. False
// with a message when there is no such file or it is not a design file.
bool loadDesignFile(const std::string &path, DesignState &state, std::string &error);

// Draws the first `steps` steps of the loaded design on the surface, with no
// window behind it: the yields do nothing, there is no pacing, the clock
// stands still and the random numbers start from `seed`. Steps 0 draws only
// the cleared background. Gives the steps drawn, which is fewer than asked
// only when the design ends first (its step counter reaches its end, or its
// step size is not above 0).
long long drawLoadedDesign(DesignState &state, Surface &surface, long long steps, std::uint64_t seed);

// The file name of the k-th random design (1-based) in `folder`: 0001.fgr ...
std::string randomDesignPath(const std::string &folder, long long k);

// Runs the generator args.count times on one set of design parameters, as
// successive random designs in one window of args.width by args.height
// pixels would be chosen, and writes each design with saveNewDesign
// (replacing the file of a series written there before). False with a
// message when the folder cannot be made or a file cannot be written.
bool writeRandomDesigns(const RenderArgs &args, std::string &error);
