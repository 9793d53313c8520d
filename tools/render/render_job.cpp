#include "tools/render/render_job.h"

#include "designs/generator.h"
#include "designs/preparation.h"
#include "designs/renderer.h"
#include "files/design_file.h"
#include "platform/core/clock.h"
#include "platform/core/null_surface.h"
#include "platform/core/random.h"
#include "platform/core/surface.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr double kTwipsPerPixel = 15.0;
// The drawing delay that the start-up test would find on a fast machine:
// twice the steps of its half second, for a machine that manages 200.
constexpr double kFastMachineDelay = 2 * 200;


} // namespace

bool loadDesignFile(const std::string &path, DesignState &state, std::string &error)
{
    state = DesignState{};
    clearForLoad(state);
    const DesignFileStatus status = loadDesign(state, path).status;
    if (status == DesignFileStatus::Missing) {
        error = "cannot find design file '" + path + "'";
        return false;
    }
    if (status != DesignFileStatus::Ok) {
        error = "cannot read '" + path + "' as a design file";
        return false;
    }
    return true;
}

long long drawLoadedDesign(DesignState &state, Surface &surface, long long steps, std::uint64_t seed)
{
    Random random(seed);
    ManualClock clock; // never moves: no time limit, no speed test stop
    Renderer renderer(state, surface, random, clock, RendererHost{});
    renderer.options().skipPacing = true;
    renderer.options().randomizeFromClock = false;
    const double countBefore = state.IterationCounter;
    if (steps <= 0) {
        renderer.context().request = DesignRequest::loaded();
        prepareDesign(renderer.context());
        return 0;
    }
    renderer.options().maxSteps = double(steps);
    renderer.start(DesignRequest::loaded());
    // Without a delay the drawing never waits: one resumption draws it all.
    for (double wait; (wait = renderer.resume()) >= 0;)
        clock.advance(wait);
    return (long long)(state.IterationCounter - countBefore);
}

std::string randomDesignPath(const std::string &folder, long long k)
{
    char name[32];
    std::snprintf(name, sizeof name, "%04lld.fgr", k);
    return (std::filesystem::path(folder) / name).string();
}

bool writeRandomDesigns(const RenderArgs &args, std::string &error)
{
    std::error_code ec;
    std::filesystem::create_directories(args.outDir, ec);
    if (ec || !std::filesystem::is_directory(args.outDir)) {
        error = "cannot make folder '" + args.outDir + "'" + (ec ? ": " + ec.message() : std::string());
        return false;
    }

    DesignState state;
    state.machinespeed = Variant::integer(std::int16_t(args.speedClass));
    if (args.speedClass == 3)
        state.machinedelay = Variant::dbl(kFastMachineDelay);
    NullSurface window(args.width * kTwipsPerPixel, args.height * kTwipsPerPixel);
    Random random(args.seed);
    ManualClock clock;
    RendererHost host;
    DesignContext ctx(state, window, random, clock, host);
    // One seed, one series: the generator continues the sequence instead of
    // starting again from the clock.
    ctx.options.randomizeFromClock = false;

    for (long long k = 1; k <= args.count; ++k) {
        chooseRandomDesign(ctx);
        const std::string path = randomDesignPath(args.outDir, k);
        // A series written again into the same folder replaces its files.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec)))
            std::filesystem::remove(path, ec);
        if (!saveNewDesign(state, path).ok()) {
            error = "cannot write '" + path + "'";
            return false;
        }
    }
    return true;
}
