// How soon the screen-saver module shows its first design: from run() (the
// module given its window) to the end of the speed test, and to the first
// repaint of the window once the first real design has drawn a step (its
// first pixels on the screen); also the repaints of the window during the
// speed test, and the seconds the flash guard held the first design back.
// Medians of the runs, each with a window of its own.
//
//   bench_saver_first_design [runs]            (default 9)
//
// Uses the offscreen platform unless a display is named (run it under Xvfb,
// xvfb-run -s "-screen 0 1920x1080x24", for the X server's share). The
// window is 1920 x 1080 logical pixels, the size of a whole screen. A timer
// of 1 ms looks at the module: the figures are good to about a millisecond.

#include "app/screen_saver.h"
#include "bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Run
{
    double testEnded = 0;   // seconds after run()
    double firstShown = 0;  // seconds after run()
    int testRepaints = 0;   // repaints of the window while the test drew
    double heldBack = 0;    // seconds the first design was held back
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

Run runOnce(Services &services)
{
    ScreenSaverWindow saver(services, nullptr, 0);
    saver.resize(1920, 1080);
    DesignState &s = saver.design;
    Pacer &pacer = saver.renderer().context().pacer;
    Run run;
    bool ended = false, drawing = false;
    double countAtEnd = 0, heldAtEnd = 0;
    int repaintsAtStep = 0;
    QElapsedTimer since;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!ended) {
            if (saver.renderer().testingMachineSpeed())
                return;
            ended = true;
            run.testEnded = since.nsecsElapsed() / 1e9;
            run.testRepaints = saver.drawingRepaints();
            countAtEnd = s.IterationCounter;
            heldAtEnd = pacer.secondsHeldBack();
        }
        if (!drawing) {
            if (s.IterationCounter <= countAtEnd)
                return;
            drawing = true;
            repaintsAtStep = saver.drawingRepaints();
        }
        if (saver.drawingRepaints() > repaintsAtStep) {
            run.firstShown = since.nsecsElapsed() / 1e9;
            run.heldBack = pacer.secondsHeldBack() - heldAtEnd;
            loop.quit();
        }
    });
    look.start(1);
    // A module that has not shown a design within this has something wrong.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    since.start();
    saver.run();
    loop.exec();
    saver.stopDrawing();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    useOffscreenUnlessADisplayIsNamed();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    BenchServices bench;
    Services &services = bench.services;
    services.workSeconds = [&] { return bench.clock.workSeconds(); };

    std::printf("%4s %10s %14s %14s %10s\n", "run", "test end s", "first shown s", "test repaints", "held s");
    std::vector<double> ends, shown, repaints, held;
    for (int k = 0; k < runs; ++k) {
        const Run r = runOnce(services);
        std::printf("%4d %10.3f %14.3f %14d %10.3f\n", k + 1, r.testEnded, r.firstShown, r.testRepaints, r.heldBack);
        std::fflush(stdout);
        ends.push_back(r.testEnded);
        shown.push_back(r.firstShown);
        repaints.push_back(r.testRepaints);
        held.push_back(r.heldBack);
    }
    std::printf("median %8.3f %14.3f %14.0f %10.3f\n", median(ends), median(shown), median(repaints), median(held));
    return 0;
}
