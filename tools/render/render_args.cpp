/*
 * Turns the command line's words into a RenderArgs, and holds the texts of --help and --version.
 * The parser goes through the words once, left to right, storing each checked value and noting
 * which kinds of option it saw. Only after the last word does it judge whether they fit together,
 * because options may come in any order. It stops at the first fault, and the caller should use
 * the result only when it returned true.
 */
#include "tools/render/render_args.h"

#include <cstdio>

namespace {

// A whole number from lo to hi, written with digits only.
bool parseWhole(const std::string &text, long long lo, long long hi, long long &out)
{
    // Eighteen digits at most keep the sum below from overflowing: 999999999999999999 fits a long
    // long. Leading zeros count towards the length, so "007" is 7 but nineteen zeros are refused.
    if (text.empty() || text.size() > 18)
        return false;
    long long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi)
        return false;
    // Written only on success; a refused text leaves the caller's value as it was.
    out = v;
    return true;
}

bool parseSize(const std::string &text, int &width, int &height)
{
    // Splits at the first x, so in "800x600x2" the second part is "600x2", which parseWhole
    // refuses for its letter. "x600" fails on its empty width.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    long long w = 0, h = 0;
    if (!parseWhole(text.substr(0, x), 1, kMaxSide, w) || !parseWhole(text.substr(x + 1), 1, kMaxSide, h))
        return false;
    // Both sides are known to be good here, so a bad height never leaves a new width behind.
    // kMaxSide keeps the casts to int exact.
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

std::string renderVersion()
{
    // The pieces join at compile time, so QUILLMERE_VERSION has to be a string literal.
    return "quillmere-render " QUILLMERE_VERSION "\n"
           "Copyright (C) The Quillmere developers\n"
           "License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string renderUsage()
{
    char limits[256];
    // Taken from the constants the parser checks against, so these limits follow a change there.
    // The defaults in the text below are written out by hand and must be changed together with
    // RenderArgs.
    std::snprintf(limits, sizeof limits,
                  "Sizes are 1 to %d pixels per side; N 0 to %lld; K 1 to %lld. Put -- before a\n"
                  "design file whose name starts with -.\n", kMaxSide, kMaxSteps,
                  kMaxRandomDesigns);
    return std::string(
               "Usage:\n"
               "  quillmere-render DESIGN.fgr [--size WxH] [--steps N] [--png OUT.png] [--svg OUT.svg] [--seed S]\n"
               "  quillmere-render --random K --out DIR [--seed S] [--speed-class C] [--size WxH]\n"
               "  quillmere-render --help | --version\n"
               "\n"
               "Draws Quillmere designs without the program's window.\n"
               "\n"
               "The first form draws exactly the first N steps (default 1000) of the design in a\n"
               "design file, at W x H pixels (default 800x600; the design sees W*15 by H*15\n"
               "twips), with no delays, and writes the picture as a PNG image, as an SVG file,\n"
               "or both (at least one of --png and --svg). The SVG holds one element per\n"
               "drawing operation, in drawing order, in twips. Designs that draw with random\n"
               "numbers restart them from their own number; the rest come from seed S\n"
               "(default 1), so the same arguments always give the same files.\n"
               "\n"
               "The second form writes K random designs, chosen one after another by the\n"
               "program's generator as successive designs would be, as design files\n"
               "DIR/0001.fgr, DIR/0002.fgr, ... (DIR is created if needed; files of those\n"
               "names are replaced). S seeds the series (default 1). C is the machine's speed\n"
               "class as the start-up test would find it: 1 slow (larger steps, wider lines),\n"
               "2 medium (default), 3 fast (smaller steps, a drawing delay of 400 yields).\n"
               "\n"
               "Exit status: 0 done, 1 a file could not be read or written, 2 a wrong\n"
               "command line.\n"
               "\n")
           + limits;
}

bool parseRenderArgs(const std::vector<std::string> &args, RenderArgs &out, std::string &error)
{
    // Starts from the defaults, so nothing from an earlier use of `out` survives.
    out = RenderArgs{};
    bool sawDraw = false, sawRandomOnly = false, sawDrawOnly = false, optionsEnded = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string &a = args[k];
        // Returns at once, so later words go unchecked, while a fault in an earlier word has
        // already been reported.
        if (!optionsEnded && (a == "--help" || a == "-h")) {
            out.mode = RenderArgs::Mode::Help;
            return true;
        }
        if (!optionsEnded && a == "--version") {
            out.mode = RenderArgs::Mode::Version;
            return true;
        }
        if (!optionsEnded && a == "--") {
            optionsEnded = true; // a design file whose name starts with '-' may follow
            continue;
        }
        // A lone "-" and an empty word are not options; they fall through and count as the design
        // file.
        if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            // Compares the whole word, so "--size=800x600" is unknown: the value must be a word of
            // its own.
            if (a != "--size" && a != "--steps" && a != "--png" && a != "--svg" && a != "--seed" && a != "--random"
                && a != "--out" && a != "--speed-class") {
                error = "unknown option " + a + " (see --help)";
                return false;
            }
            if (k + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Steps past the value too, so the loop doesn't take it for a design file.
            const std::string &v = args[++k];
            // "--png --svg x.svg" forgot the PNG's name; taking "--svg" as
            // one would only confuse the message about what comes next.
            if (v.size() > 2 && v[0] == '-' && v[1] == '-') {
                // Only a double dash is caught here. "--seed -5" goes on to the seed's own check
                // and its clearer message, and "--png -a.png" is accepted.
                error = a + " needs a value, not the option " + v;
                return false;
            }
            long long n = 0;
            if (a == "--size") {
                if (!parseSize(v, out.width, out.height)) {
                    error = "bad size '" + v + "': give WxH, each 1 to " + std::to_string(kMaxSide) + " pixels";
                    return false;
                }
            } else if (a == "--steps") {
                if (!parseWhole(v, 0, kMaxSteps, n)) {
                    error = "bad step count '" + v + "': give a whole number from 0 to " + std::to_string(kMaxSteps);
                    return false;
                }
                out.steps = n;
                // The flag is needed because the value can't tell: "--steps 1000" leaves the same
                // number as the default. --size and --seed set no flag, as both modes take them.
                sawDrawOnly = true;
            } else if (a == "--png" || a == "--svg") {
                if (v.empty()) {
                    error = a + " needs a file name";
                    return false;
                }
                (a == "--png" ? out.pngPath : out.svgPath) = v;
                sawDrawOnly = true;
            } else if (a == "--seed") {
                // The bound is the largest number of eighteen digits, so parseWhole's length limit
                // is what really stops a longer seed. The value is never negative, so the cast
                // keeps it.
                if (!parseWhole(v, 0, 999999999999999999LL, n)) {
                    error = "bad seed '" + v + "': give a whole number from 0 up";
                    return false;
                }
                out.seed = std::uint64_t(n);
            } else if (a == "--random") {
                if (!parseWhole(v, 1, kMaxRandomDesigns, n)) {
                    error = "bad design count '" + v + "': give a whole number from 1 to "
                            + std::to_string(kMaxRandomDesigns);
                    return false;
                }
                out.count = n;
                // The only place that chooses Random. Without it the mode stays at its default
                // until the last check below makes it Draw.
                out.mode = RenderArgs::Mode::Random;
            } else if (a == "--out") {
                if (v.empty()) {
                    error = "--out needs a folder";
                    return false;
                }
                out.outDir = v;
                sawRandomOnly = true;
            } else if (a == "--speed-class") {
                if (!parseWhole(v, 1, 3, n)) {
                    error = "bad speed class '" + v + "': give 1, 2 or 3";
                    return false;
                }
                out.speedClass = int(n);
                sawRandomOnly = true;
            }
            continue;
        }
        // Tests the flag rather than the name, so that an empty word also counts as a design file
        // already given.
        if (sawDraw) {
            error = "more than one design file given ('" + out.design + "' and '" + a + "')";
            return false;
        }
        out.design = a;
        sawDraw = true;
    }

    // "--steps 5 --random 3 --out d" is refused here, whichever option came first.
    if (out.mode == RenderArgs::Mode::Random) {
        if (sawDraw || sawDrawOnly) {
            error = "--random writes design files; it takes no design file, --steps, --png or --svg";
            return false;
        }
        if (out.outDir.empty()) {
            error = "--random needs --out DIR";
            return false;
        }
        return true;
    }
    if (!sawDraw) {
        if (args.empty())
            error = "nothing to do (see --help)";
        else
            error = "no design file given (see --help)";
        return false;
    }
    // Reached only without --random. A lone "--out d" has already failed above for want of a
    // design file.
    if (sawRandomOnly) {
        error = "--out and --speed-class belong to --random";
        return false;
    }
    if (out.pngPath.empty() && out.svgPath.empty()) {
        error = "give --png OUT.png, --svg OUT.svg or both";
        return false;
    }
    // Set last, so Draw always comes with a design file word and at least one output name.
    out.mode = RenderArgs::Mode::Draw;
    return true;
}
