/*
 * Carries out the command: parses the arguments, runs the chosen mode, and turns each failure into
 * a line on `err` and an exit status. To draw, it loads the design, hangs the wanted outputs on
 * one tee surface, runs the engine once over it, and then completes the files.
 */
#include "tools/render/render_command.h"

#include "designs/design_state.h"
#include "tools/render/render_args.h"
#include "tools/render/render_job.h"
#include "tools/render/svg_surface.h"
#include "tools/render/tee_surface.h"

#include <cstdio>
#include <fstream>

namespace {

// 800 pixels become 12000 twips. render_job.cpp has its own constant of this value; change both
// together.
constexpr double kTwipsPerPixel = 15.0;

// Hands `status` back so that callers can report and return in one statement. It also prints the
// note about a short drawing, with kExitOk.
int fail(std::ostream &err, const std::string &message, int status)
{
    err << "quillmere-render: " << message << '\n';
    return status;
}

int draw(const RenderArgs &args, std::ostream &err, const ImageOutputFactory &makeImage)
{
    if (!args.pngPath.empty() && !makeImage)
        return fail(err, "PNG output is not available in this build", kExitFailed);

    // Read the design before any output file is made, so that a bad design
    // leaves nothing behind.
    DesignState state;
    std::string error;
    if (!loadDesignFile(args.design, state, error))
        return fail(err, error, kExitFailed);

    TeeSurface tee(args.width * kTwipsPerPixel, args.height * kTwipsPerPixel);
    std::unique_ptr<ImageOutput> png;
    if (!args.pngPath.empty()) {
        // Made before the SVG file is opened, so that a failed image leaves no empty SVG behind.
        png = makeImage(args.width, args.height);
        if (!png)
            return fail(err, "cannot make an image of " + std::to_string(args.width) + "x"
                                 + std::to_string(args.height) + " pixels", kExitFailed);
        tee.addTarget(png->target());
    }
    std::ofstream svgFile;
    std::unique_ptr<Tapped<SvgSurface>> svg;
    if (!args.svgPath.empty()) {
        svgFile.open(args.svgPath, std::ios::binary | std::ios::trunc);
        if (!svgFile)
            return fail(err, "cannot write '" + args.svgPath + "'", kExitFailed);
        // Writes through svgFile, which is declared first and so outlives it.
        svg = std::make_unique<Tapped<SvgSurface>>(svgFile, args.width, args.height, kTwipsPerPixel);
        tee.addTarget(*svg);
    }

    const long long drawn = drawLoadedDesign(state, tee, args.steps, args.seed);

    int status = kExitOk;
    if (svg) {
        svg->finish();
        // Closing flushes what is still buffered, so a late failure such as a full disk shows in
        // the test below.
        svgFile.close();
        if (!svgFile) {
            std::remove(args.svgPath.c_str());
            status = fail(err, "cannot write '" + args.svgPath + "'", kExitFailed);
        }
    }
    // Tried even when the SVG failed; each failure gets its own line.
    if (png && !png->savePng(args.pngPath))
        status = fail(err, "cannot write '" + args.pngPath + "'", kExitFailed);
    // A design that ends after 640 of 1000 steps is still a success, with a note.
    if (status == kExitOk && drawn < args.steps)
        fail(err, "note: the design ended after " + std::to_string(drawn) + " of " + std::to_string(args.steps)
                      + " steps", kExitOk);
    return status;
}

} // namespace

int runRender(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
              const ImageOutputFactory &makeImage)
{
    RenderArgs parsed;
    std::string error;
    if (!parseRenderArgs(args, parsed, error))
        return fail(err, error, kExitUsage);

    switch (parsed.mode) {
    case RenderArgs::Mode::Help:
        out << renderUsage();
        return kExitOk;
    case RenderArgs::Mode::Version:
        out << renderVersion();
        return kExitOk;
    case RenderArgs::Mode::Random:
        if (!writeRandomDesigns(parsed, error))
            return fail(err, error, kExitFailed);
        return kExitOk;
    case RenderArgs::Mode::Draw:
        return draw(parsed, err, makeImage);
    }
    // Every mode has returned above; this only gives the function a value on all paths.
    return kExitOk;
}
