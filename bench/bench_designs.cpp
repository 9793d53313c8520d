// Drawing speed of the design engine. A fixed set of random designs of every
// family is drawn for a fixed number of steps, once onto a surface that draws
// nothing (the engine's own cost) and once onto the window's backing image
// (what the program pays). Reported: steps per second. A last benchmark walks
// generated designs on the backing image and reports the longest stretch of
// work between two yields to the event queue: the window cannot answer a key
// or repaint for that long, so it should stay under 20 ms.
#include "designs/design_state.h"
#include "designs/generator.h"
#include "designs/renderer.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/null_surface.h"
#include "platform/core/surface.h"
#include "platform/image_surface.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A full-HD window: 1920 by 1080 pixels of 15 twips.
constexpr int kPixelsWide = 1920;
constexpr int kPixelsHigh = 1080;
constexpr double kTwipsPerPixel = 15.0;
constexpr double kStepsPerDesign = 200;
constexpr int kDesignsPerFamily = 6;


struct Family
{
    const char *name;
    std::function<bool(const DesignState &)> holds;
};

const std::vector<Family> &families()
{
    static const std::vector<Family> list = {
        {"tiled", [](const DesignState &s) { return s.tilestyle > Variant(0.0); }},
        {"curve_mirrors",
         [](const DesignState &s) {
             return s.designtype == Variant(0.0) && s.spirfunchoice < Variant(6.0) && s.mirror != Variant(4.0);
         }},
        {"curve_rings",
         [](const DesignState &s) {
             return s.designtype == Variant(0.0) && s.spirfunchoice < Variant(6.0) && s.mirror == Variant(4.0);
         }},
        {"scattered_shapes", [](const DesignState &s) { return s.designtype != Variant(0.0) && s.spirfunchoice < Variant(6.0); }},
        {"spiral_circles", [](const DesignState &s) { return s.spirfunchoice >= Variant(6.0); }},
    };
    return list;
}

// The first kDesignsPerFamily designs of one seeded series that belong to the
// family (an untiled family takes untiled designs only), as P vectors.
std::vector<DesignState> designsOf(const Family &family)
{
    NullSurface surface(kPixelsWide * kTwipsPerPixel, kPixelsHigh * kTwipsPerPixel);
    Random random(20240601);
    ManualClock clock;
    RendererHost host;
    DesignState state;
    DesignContext ctx(state, surface, random, clock, host);
    ctx.options.randomizeFromClock = false;
    std::vector<DesignState> out;
    const bool wantTiled = std::string(family.name) == "tiled";
    while (int(out.size()) < kDesignsPerFamily) {
        chooseRandomDesign(ctx);
        const bool tiled = state.tilestyle > Variant(0.0);
        if (tiled == wantTiled && family.holds(state)) {
            out.push_back(state);
        }
    }
    return out;
}

// Draws every design of the set for kStepsPerDesign steps; returns the steps.
double drawSet(const std::vector<DesignState> &set, Surface &surface)
{
    double steps = 0;
    for (const DesignState &design : set) {
        DesignState state = design;
        Random random(7);
        ManualClock clock;
        Renderer renderer(state, surface, random, clock, RendererHost{});
        renderer.options().maxSteps = kStepsPerDesign;
        renderer.options().skipPacing = true;
        renderer.options().randomizeFromClock = false;
        renderer.start(DesignRequest::loaded());
        for (double wait; (wait = renderer.resume()) >= 0;)
            clock.advance(wait);
        steps += state.IterationCounter;
    }
    return steps;
}

void runFamily(benchmark::State &bench, const Family &family, bool image)
{
    const auto set = designsOf(family);
    NullSurface nullSurface(kPixelsWide * kTwipsPerPixel, kPixelsHigh * kTwipsPerPixel);
    ImageSurface imageSurface(QSize(kPixelsWide, kPixelsHigh), kTwipsPerPixel);
    Surface &surface = image ? static_cast<Surface &>(imageSurface) : nullSurface;
    double steps = 0;
    for (auto _ : bench)
        steps += drawSet(set, surface);
    bench.counters["steps_per_second"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
}

// Generated designs drawn as the program draws them (pacing on, no extra
// delay), timing the work between consecutive yields. The runs are
// repeatable (seeded random numbers, a manual clock), so the k-th stretch of
// every run is the same work: the least of three runs, stretch by stretch,
// leaves out the moments when the system took the processor away.
void longestStretchBetweenYields(benchmark::State &bench)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kDesigns = 60;
    constexpr int kRuns = 3;
    std::vector<float> least; // milliseconds, by stretch
    std::vector<int> designOf;
    double rawLongest = 0;
    for (auto _ : bench) {
        for (int run = 0; run < kRuns; ++run) {
            ImageSurface surface(QSize(kPixelsWide, kPixelsHigh), kTwipsPerPixel);
            Random random(99);
            ManualClock clock;
            DesignState state;
            Clock::time_point last{};
            std::size_t stretch = 0;
            int design = 0;
            const auto onReturn = [&] {
                const auto now = Clock::now();
                if (last != Clock::time_point{}) {
                    const float gap = std::chrono::duration<float, std::milli>(now - last).count();
                    rawLongest = std::max(rawLongest, double(gap));
                    if (run == 0) {
                        least.push_back(gap);
                        designOf.push_back(design);
                    } else if (stretch < least.size()) {
                        least[stretch] = std::min(least[stretch], gap);
                    }
                    ++stretch;
                }
                last = Clock::now(); // the host's own bookkeeping is not the engine's time
            };
            Renderer renderer(state, surface, random, clock, RendererHost{});
            renderer.options().maxSteps = kStepsPerDesign;
            renderer.options().randomizeFromClock = false;
            renderer.setTurnSeconds(0); // back at every yield: each stretch between two is timed
            // From one design's last yield to the next one's first: the
            // return, the random choice, the clearing, as in auto-cycle.
            for (design = 0; design < kDesigns; ++design) {
                renderer.start(DesignRequest::random());
                for (double wait; (wait = renderer.resume()) >= 0;) {
                    onReturn();
                    clock.advance(wait);
                }
            }
        }
    }
    const auto worst = std::max_element(least.begin(), least.end());
    const double longest = worst == least.end() ? 0 : *worst;
    const int design = worst == least.end() ? -1 : designOf[std::size_t(worst - least.begin())];
    bench.counters["longest_ms"] = longest;
    bench.counters["single_run_longest_ms"] = rawLongest;
    bench.counters["stretches"] = double(least.size());
    std::printf("longest stretch between two yields: %.2f ms (design %d of %d, %zu stretches; "
                "single-run worst %.1f ms)%s\n",
                longest, design, kDesigns, least.size(), rawLongest, longest < 20 ? "" : "  ABOVE THE 20 MS GOAL");
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and images need a QApplication; no screen is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    for (const Family &family : families()) {
        for (bool image : {false, true}) {
            const std::string name = std::string("BM_Designs/") + family.name + (image ? "/image" : "/null");
            benchmark::RegisterBenchmark(name.c_str(), [&family, image](benchmark::State &s) { runFamily(s, family, image); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("BM_LongestStretchBetweenYields", longestStretchBetweenYields)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
