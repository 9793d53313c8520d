#include "app/form2.h"
#include "app/program.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/image_surface.h"
#include "platform/services.h"
#include "platform/wake_ups.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <limits>

// The drawing surface's primitives on a full-HD backing image (1920 x 1080
// pixels, 28800 x 16200 twips), and the time the program takes to put up its
// introduction screen.

namespace {
constexpr int kWidth = 1920, kHeight = 1080;
constexpr double kTpp = 15.0;

ImageSurface &fullHd()
{
    static ImageSurface surface(QSize(kWidth, kHeight), kTpp);
    return surface;
}

// Short segments of a curve, as a design's joins are.
void BM_Line(benchmark::State &state)
{
    ImageSurface &s = fullHd();
    s.drawWidth = int(state.range(0));
    double t = 0;
    for (auto _ : state) {
        const double x = 14400 + 6000 * std::cos(t), y = 8100 + 6000 * std::sin(t * 1.3);
        s.line(x, y, x + 900, y + 400);
        t += 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Line)->Arg(1)->Arg(5);

// Circle stamps of a design's usual radii (up to 3000 twips), outline only
// and solid, with a varying aspect.
void BM_Circle(benchmark::State &state)
{
    ImageSurface &s = fullHd();
    s.drawWidth = 1;
    s.fillStyle = int(state.range(0));
    double t = 0;
    for (auto _ : state) {
        s.circle(14400 + 9000 * std::cos(t), 8100 + 5000 * std::sin(t), 300 + 2700 * std::fabs(std::sin(t * 7)),
                 std::sin(t * 3));
        t += 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Circle)->Arg(1)->Arg(0);

void BM_Box(benchmark::State &state)
{
    ImageSurface &s = fullHd();
    const bool filled = state.range(0) != 0;
    double t = 0;
    for (auto _ : state) {
        const double x = 14400 + 9000 * std::cos(t), y = 8100 + 5000 * std::sin(t);
        s.box(x, y, x + 1000, y + 700, filled);
        t += 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Box)->Arg(0)->Arg(1);

// Lines far outside the image, as curve values near a pole give: clipped
// before drawing, they must cost no more than ordinary ones.
void BM_LineFarOutside(benchmark::State &state)
{
    ImageSurface &s = fullHd();
    s.drawWidth = 1;
    double t = 0;
    for (auto _ : state) {
        s.line(-1e9 * std::cos(t), 8100, 1e9, 8100 + 1e8 * std::sin(t));
        t += 0.01;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineFarOutside);

// Zero, negative, huge, infinite and NaN values, each with each, through
// every primitive, as a damaged design file could give them: clipped before
// they reach the painter, a round takes milliseconds, never seconds.
void BM_AbsurdValues(benchmark::State &state)
{
    ImageSurface &s = fullHd();
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const double values[] = {0, -1, -1e6, 1e7, 1e12, 1e300, -1e300, nan, inf, -inf};
    s.fillStyle = 0;
    for (auto _ : state) {
        for (double a : values) {
            for (double b : values) {
                const double width = std::fmod(std::fabs(b), 40000);
                s.drawWidth = std::isfinite(width) ? int(width) : 0;
                s.line(a, b, -b, a);
                s.box(a, b, b, a, true);
                s.box(a, 0, 0, b, false);
                s.circle(a, b, a, b);
                s.circle(14400, 8100, b, a);
                s.circle(-1e12 + 14400, 8100, 1e12);
            }
        }
    }
    s.drawWidth = 1;
    s.fillStyle = 1;
}
BENCHMARK(BM_AbsurdValues)->Unit(benchmark::kMillisecond);

// A cleared surface holds only its colour; the image is made again (and
// filled) by the first drawing after it, so that is counted here too.
void BM_Cls(benchmark::State &state)
{
    ImageSurface &s = fullHd();
    for (auto _ : state) {
        s.cls();
        s.line(14400, 8100, 14415, 8100);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Cls);

// From nothing to the introduction screen shown and painted: what the user
// waits for after starting the program (less the process start itself).
void BM_IntroScreenShown(benchmark::State &state)
{
    SystemClock clock;
    Random random;
    QtDialogs dialogs;
    EventLoopEnder ender;
    QtWakeUps wakeUps;
    Services services{clock, random, dialogs, ender, wakeUps, QCoreApplication::applicationDirPath()};
    for (auto _ : state) {
        Program program(services);
        Form2 *intro = program.showIntro();
        intro->repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(intro);
    }
}
BENCHMARK(BM_IntroScreenShown)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
