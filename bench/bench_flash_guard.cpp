#include "designs/flash_guard.h"
#include "platform/core/clock.h"
#include "platform/core/null_surface.h"

#include <benchmark/benchmark.h>
#include <cmath>

// What the flash guard adds to each primitive a design draws: the strokes go
// to a surface of full-HD size (28800 x 16200 twips) that draws nothing, so
// the time is the guard's alone (bench_surface gives the drawing's own cost
// of the same strokes on a backing image). The colour alternates black and
// white every 64 strokes, so cells make transitions as a shimmering design's
// do, and the design's clock moves 20 us a stroke.

namespace {
constexpr double kWidth = 28800, kHeight = 16200;
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255};

struct GuardedSurface
{
    GuardedSurface() : surface(kWidth, kHeight), guard(clock)
    {
        surface.watcher = &guard;
        surface.backColor = kWhite;
        surface.cls();
    }
    // Before stroke `n`: the colours and the clock of the design.
    void next(long n)
    {
        const Rgb c = (n >> 6) & 1 ? kBlack : kWhite;
        surface.foreColor = c;
        surface.fillColor = c;
        clock.advance(20e-6);
    }
    ManualClock clock;
    NullSurface surface;
    FlashGuard guard;
};

// A pseudo-random point of the window for stroke n (no Random: its cost is not the guard's).
double along(long n, double size, double salt) { return size * (0.5 + 0.5 * std::sin(n * 12.9898 + salt)); }

// Short segments of a curve, as a design's joins are.
void BM_GuardCurveSegment(benchmark::State &state)
{
    GuardedSurface g;
    g.surface.drawWidth = int(state.range(0));
    long n = 0;
    for (auto _ : state) {
        g.next(n);
        const double t = n * 0.01;
        const double x = 14400 + 6000 * std::cos(t), y = 8100 + 6000 * std::sin(t * 1.3);
        g.surface.line(x, y, x + 900, y + 400);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuardCurveSegment)->Arg(1)->Arg(5);

// Small shapes scattered over the window (discs, filled boxes, triangles of
// lines) of up to 150 twips.
void BM_GuardSmallShape(benchmark::State &state)
{
    GuardedSurface g;
    g.surface.fillStyle = 0;
    const int kind = int(state.range(0));
    long n = 0;
    for (auto _ : state) {
        g.next(n);
        const double x = along(n, kWidth, 0.3), y = along(n, kHeight, 1.7);
        if (kind == 0) {
            g.surface.circle(x, y, 150);
        } else if (kind == 1) {
            g.surface.box(x, y, x + 150, y + 120, true);
        } else {
            g.surface.line(x, y, x + 150, y + 40);
            g.surface.lineTo(x + 60, y + 150);
            g.surface.lineTo(x, y);
        }
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuardSmallShape)->Arg(0)->Arg(1)->Arg(2);

// Circles of a design's usual radii (300 to 3000 twips), outline only and solid.
void BM_GuardCircle(benchmark::State &state)
{
    GuardedSurface g;
    g.surface.fillStyle = int(state.range(0));
    long n = 0;
    for (auto _ : state) {
        g.next(n);
        const double t = n * 0.01;
        g.surface.circle(14400 + 9000 * std::cos(t), 8100 + 5000 * std::sin(t), 300 + 2700 * std::fabs(std::sin(t * 7)),
                         std::sin(t * 3));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuardCircle)->Arg(1)->Arg(0);

// Filled boxes of 1000 x 700 twips and of half the window.
void BM_GuardFilledBox(benchmark::State &state)
{
    GuardedSurface g;
    const double w = state.range(0) ? kWidth / 2 : 1000, h = state.range(0) ? kHeight / 2 : 700;
    long n = 0;
    for (auto _ : state) {
        g.next(n);
        const double t = n * 0.01;
        const double x = 7200 + 7200 * std::cos(t), y = 4050 + 4050 * std::sin(t);
        g.surface.box(x, y, x + w, y + h, true);
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuardFilledBox)->Arg(0)->Arg(1);

// Lines across the window.
void BM_GuardLongLine(benchmark::State &state)
{
    GuardedSurface g;
    long n = 0;
    for (auto _ : state) {
        g.next(n);
        g.surface.line(0, along(n, kHeight, 0.1), kWidth, along(n, kHeight, 2.9));
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuardLongLine);

void BM_GuardClear(benchmark::State &state)
{
    GuardedSurface g;
    long n = 0;
    for (auto _ : state) {
        g.next(n << 6);
        g.surface.backColor = g.surface.foreColor;
        g.surface.cls();
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuardClear);

// The look before each pass, after a pass of 100 small discs over a third of
// the window that shimmers (so cells keep reaching their limit).
void BM_GuardLookBeforeAPass(benchmark::State &state)
{
    GuardedSurface g;
    g.surface.fillStyle = 0;
    long n = 0;
    double latest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int k = 0; k < 100; ++k, ++n) {
            g.next(n);
            g.surface.circle(along(n, kWidth / 3, 0.3), along(n, kHeight / 3, 1.7), 150);
        }
        state.ResumeTiming();
        latest = std::max(latest, g.guard.notBefore());
    }
    benchmark::DoNotOptimize(latest);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GuardLookBeforeAPass);
} // namespace

BENCHMARK_MAIN();
