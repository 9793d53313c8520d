// The screen saver left alone: the real main window on the real clock draws
// auto-cycled random designs ("Just do the next design!" with auto-cycling
// on) for a while, and the process's resident memory is reported at the
// start, along the way and at the end. Memory that keeps growing with the
// designs drawn is a leak that hours of unattended running would feel.
//
//   bench_long_run [seconds] [seconds per design]      (defaults 20 and 1)
//
// Runs on Qt's offscreen platform unless DISPLAY is set.

#include "app/form1.h"
#include "app/program.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Resident and peak resident memory of this process, in MiB.
struct Memory
{
    double rss = 0;
    double peak = 0;
};

Memory memoryNow()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    double kib = 0;
    while (std::getline(status, line)) {
        if (std::sscanf(line.c_str(), "VmRSS: %lf", &kib) == 1)
            m.rss = kib / 1024;
        else if (std::sscanf(line.c_str(), "VmHWM: %lf", &kib) == 1)
            m.peak = kib / 1024;
    }
    return m;
}

struct Sample
{
    double seconds;
    int designs;
    Memory memory;
};

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessADisplayIsNamed();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
    const double perDesign = argc > 2 ? std::atof(argv[2]) : 1;

    BenchServices bench;
    Services &services = bench.services;
    SystemClock &clock = bench.clock;
    Program program(services, false);
    const Memory beforeWindow = memoryNow();
    Form1 *f = program.mainScreen(); // with its start-up speed test
    waitForStartUp(f);
    DesignState &s = f->designView().design;

    // A new design sets its start time; a look every 50 ms sees each one.
    int designs = 0;
    double lastStart = -1;
    const double begin = clock.now();
    std::vector<Sample> samples;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (f->designView().doingdesign() && s.starttime != lastStart) {
            lastStart = s.starttime;
            ++designs;
        }
    });
    watch.start(50);
    // Samples every tenth of the run; the first after the first few designs,
    // when the window's image, fonts and caches have all been made.
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { samples.push_back({clock.now() - begin, designs, memoryNow()}); });
    sampler.start(int(seconds * 100));
    QTimer::singleShot(int(seconds * 1000), [&] {
        sampler.stop();
        f->designView().setAutocycle(false);
        f->designView().endDesign();
    });

    f->designView().setAutocycle(true);
    f->designView().setTimePerDesign(perDesign);
    f->findChild<QPushButton *>(QStringLiteral("Command6"))->click();
    whileDrawing(f); // until auto-cycling stops
    samples.push_back({clock.now() - begin, designs, memoryNow()});

    std::printf("long run: %.0f s of auto-cycled designs, %.2f s each, in the real main window (%s)\n",
                samples.back().seconds, perDesign, qPrintable(QGuiApplication::platformName()));
    std::printf("resident before the main window: %.1f MiB\n", beforeWindow.rss);
    std::printf("%10s %10s %14s %14s\n", "seconds", "designs", "resident MiB", "peak MiB");
    for (const Sample &x : samples)
        std::printf("%10.1f %10d %14.1f %14.1f\n", x.seconds, x.designs, x.memory.rss, x.memory.peak);
    const Sample &first = samples.front(), &last = samples.back();
    const int later = last.designs - first.designs;
    std::printf("start %.1f MiB, end %.1f MiB: %+.1f MiB over %d later designs (%+.1f KiB per design)\n",
                first.memory.rss, last.memory.rss, last.memory.rss - first.memory.rss, later,
                later > 0 ? (last.memory.rss - first.memory.rss) * 1024 / later : 0.0);
    std::fflush(stdout);
    std::_Exit(0);
}
