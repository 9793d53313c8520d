// What a yield of a design costs. A yield is one look at the turn the
// drawing was resumed for; only a yield that finds the turn over suspends the
// drawing (a switch of stacks there and back). Measured here:
//
//   BM_ResumeSuspendPair  one resume of a fiber and its suspend: a switch there and back
//   BM_RingPass/0         a pass of a ring of 100 copies (1100 yields), back at every yield
//                         (a turn of 0: every yield a switch, as a drawing was driven before)
//   BM_RingPass/1         the same pass with the program's turn (1 ms): the yields are looks
//                         at the turn, a switch only once a millisecond
//
// Both ring passes draw on a surface that draws nothing, so the difference is
// the yields' alone; items/s is passes a second, us_per_pass its inverse.
//
//   bench_yields [--benchmark_filter=...]

#include "designs/design_request.h"
#include "designs/generator.h"
#include "designs/renderer.h"
#include "platform/core/clock.h"
#include "platform/core/fiber.h"
#include "platform/core/null_surface.h"
#include "platform/core/random.h"

#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

void BM_ResumeSuspendPair(benchmark::State &state)
{
    bool going = true;
    Fiber fiber([&going] {
        while (going)
            Fiber::suspend();
    });
    for (auto _ : state)
        fiber.resume();
    going = false;
    fiber.resume();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResumeSuspendPair);

// A curve design whose every pass is a ring of 100 turned copies, drawn
// without a delay: 11 yields a copy.
struct RingDesign
{
    DesignState s;
    NullSurface surface{28800, 16200};
    Random random{11};
    ManualClock clock;
    Renderer renderer{s, surface, random, clock, RendererHost{}};

    RingDesign()
    {
        renderer.options().randomizeFromClock = false;
        renderer.options().skipPacing = true;
        chooseRandomDesign(renderer.context());
        s.spirfunchoice = Variant::single(2);
        s.designtype = Variant::dbl(0);
        s.mirror = Variant::integer(4);
        s.numofimages = Variant::dbl(100);
        s.usinglines = Variant::integer(0);
        s.tilestyle = Variant::integer(0);
        s.steps = Variant::dbl(0.1);
    }
};

void BM_RingPass(benchmark::State &state)
{
    RingDesign ring;
    Renderer &r = ring.renderer;
    r.setTurnSeconds(state.range(0) == 0 ? 0 : 0.001);
    r.start(DesignRequest::loaded());
    const Pacer &pacer = r.context().pacer;
    const double passesBefore = pacer.passesPaced();
    for (auto _ : state)
        r.resume(); // one turn, as the event loop gives it
    state.SetItemsProcessed(std::int64_t(pacer.passesPaced() - passesBefore));
    state.counters["us_per_pass"] = benchmark::Counter(pacer.passesPaced() - passesBefore,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["yields_per_pass"] = pacer.yieldsMade() / pacer.passesPaced();
    state.counters["switches_per_pass"] = pacer.suspensions() / pacer.passesPaced();
}
BENCHMARK(BM_RingPass)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
