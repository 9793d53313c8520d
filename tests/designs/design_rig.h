#pragma once
#include "recording_surface.h"

#include "designs/design_request.h"
#include "designs/design_state.h"
#include "designs/generator.h"
#include "designs/renderer.h"
#include "platform/core/clock.h"
#include "platform/core/fiber.h"
#include "platform/core/random.h"

#include <cmath>
#include <functional>

// One renderer on a recording surface, a seeded Random and a manual clock,
// driven as the program drives it: started with a request, then resumed from
// a loop until it is done. The rig's loop comes back at every yield (a turn
// of 0) and runs whatever the test scripts in `onYield` there (as the event
// loop would run a key's handler), and at a pause; it moves the clock on by
// each wait (or lets `onWait` do it).
struct DesignRig
{
    explicit DesignRig(std::uint64_t seed = 1, double width = 15000, double height = 11000)
        : surface(width, height), random(seed), renderer(state, surface, random, clock, makeHost())
    {
        renderer.options().randomizeFromClock = false;
        renderer.setTurnSeconds(0);
    }

    DesignState state;
    RecordingSurface surface;
    Random random;
    ManualClock clock;
    // The times the drawing came back to the rig's loop (a yield or a wait).
    int returns = 0;
    int entries = 0;
    int records = 0;
    int testsFinished = 0;
    std::function<void()> onYield;
    // A wait of the drawing (a return with a wait above 0): the rig moves
    // the clock on by it, unless the test handles it here.
    std::function<void(double seconds)> onWait;
    Renderer renderer;

    DesignContext &ctx() { return renderer.context(); }
    // The yields the design made, each fixed yield counting what it stands for.
    double yields() { return ctx().pacer.yieldsMade(); }

    // A random design's parameters, loaded as a design file would leave them.
    void loadRandomDesign()
    {
        chooseRandomDesign(ctx());
        ctx().request = DesignRequest::loaded();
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

    // Starts what the drawing's flags ask (as a test or the last drawing
    // left them) and drives it to its end.
    void draw()
    {
        const DesignRequest request = ctx().request;
        renderer.start(request);
        drive();
    }

    // Draws at most `steps` steps of the loaded (or a random) design without
    // the pace, and returns.
    void drawSteps(double steps)
    {
        renderer.options().maxSteps = steps;
        renderer.options().skipPacing = true;
        draw();
    }

    // Resumes the drawing until it is done, handling each return.
    void drive()
    {
        for (double wait; (wait = renderer.resume()) >= 0;)
            handleReturn(wait);
    }

    // Runs part of a design (one family's drawing, say) on a stack of its
    // own as the renderer runs a design, with the drawing's flags as the test
    // set them, and handles each return as drive() does.
    void runOnFiber(const std::function<void()> &body)
    {
        Fiber fiber(body);
        Pacer &pacer = ctx().pacer;
        pacer.beginTurn();
        while (fiber.resume()) {
            handleReturn(pacer.wakeAfter());
            pacer.beginTurn();
        }
    }

private:
    void handleReturn(double wait)
    {
        ++returns;
        if (wait > 0 && std::isfinite(wait)) {
            if (onWait)
                onWait(wait);
            else
                clock.advance(wait);
        } else if (onYield) {
            onYield();
        }
    }

    RendererHost makeHost()
    {
        RendererHost h;
        h.onEntry = [this] { ++entries; };
        h.onRecord = [this] { ++records; };
        h.onTestFinished = [this] { ++testsFinished; };
        return h;
    }
};
