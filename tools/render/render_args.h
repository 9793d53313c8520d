#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The command line of quillmere-render.
struct RenderArgs
{
    enum class Mode { Help, Version, Draw, Random };
    Mode mode = Mode::Help;

    // Both modes.
    int width = 800; // pixels; the drawing is width * 15 by height * 15 twips
    int height = 600;
    std::uint64_t seed = 1; // the random numbers that no design reseeds

    // Draw: one design file, its first `steps` steps, to a PNG and/or an SVG.
    std::string design;
    long long steps = 1000;
    std::string pngPath;
    std::string svgPath;

    // Random: `count` successive random designs as design files in outDir.
    long long count = 0;
    std::string outDir;
    int speedClass = 2; // machinespeed: 1 slow, 2 medium (no rule), 3 fast
};

// Limits of the arguments.
constexpr int kMaxSide = 8192;               // pixels per side
constexpr long long kMaxSteps = 10000000;    // steps of one drawing
constexpr long long kMaxRandomDesigns = 10000;

// Parses the arguments after the program name. False with a one-line message
// for the first thing that is wrong.
bool parseRenderArgs(const std::vector<std::string> &args, RenderArgs &out, std::string &error);

// The text of --help.
std::string renderUsage();
// The text of --version.
std::string renderVersion();
