#pragma once
#include "recording_surface.h"

#include "designs/design_state.h"
#include "designs/generator.h"
#include "designs/renderer.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"

#include <functional>

// One renderer on a recording surface, a seeded Random and a manual clock,
// with a host whose yield runs whatever the test scripts in `onYield`.
struct DesignRig
{
    explicit DesignRig(std::uint64_t seed = 1, double width = 15000, double height = 11000)
        : surface(width, height), random(seed), renderer(state, surface, random, clock, makeHost())
    {
        renderer.options().randomizeFromClock = false;
    }

    DesignState state;
    RecordingSurface surface;
    Random random;
    ManualClock clock;
    int yields = 0;
    int entries = 0;
    int records = 0;
    int testsFinished = 0;
    std::function<void()> onYield;
    Renderer renderer;

    DesignContext &ctx() { return renderer.context(); }

    // A random design's parameters, loaded as a design file would leave them.
    void loadRandomDesign()
    {
        chooseRandomDesign(ctx());
        state.fileloaded = true;
    }

    // A scattered-shapes design: one shape and one pacing yield in every
    // step, which makes yields count steps.
    void loadScatterDesign()
    {
        loadRandomDesign();
        state.designtype = Variant::dbl(1);
        state.spirfunchoice = Variant::single(0);
        state.tilestyle = Variant::integer(0);
        state.steps = Variant::dbl(0.1);
        state.backred = Variant::single(1);
    }

    // Draws at most `steps` steps of the loaded (or a random) design without
    // the pacing loops, and returns.
    void drawSteps(double steps)
    {
        renderer.options().maxSteps = steps;
        renderer.options().skipPacing = true;
        renderer.dographics();
    }

private:
    RendererHost makeHost()
    {
        RendererHost h;
        h.doEvents = [this] {
            ++yields;
            if (onYield)
                onYield();
        };
        h.onEntry = [this] { ++entries; };
        h.onRecord = [this] { ++records; };
        h.onTestFinished = [this] { ++testsFinished; };
        return h;
    }
};
