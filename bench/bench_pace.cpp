// The drawing pace in a real (offscreen) window on the real clock: the
// start-up speed test's result, then the windmill and one design of each
// family at the default pace of a fast machine, reporting the program's CPU
// time over wall time and the drawn passes per second; then the same design
// after three "-" and after "+".
//
//   bench_pace [seconds per design]      (default 4)

#include "app/form1.h"
#include "app/form2.h"
#include "app/program.h"
#include "designs/generator.h"
#include "files/design_file.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

struct Pace
{
    double cpuPercent = 0;
    double passesPerSecond = 0;
};

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessADisplayIsNamed();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 4;

    BenchServices bench;
    Services &services = bench.services;
    SystemClock &clock = bench.clock;
    Program program(services, false);
    program.showIntro()->Command1->click();
    waitForStartUp(program.existingMainScreen());
    Form1 *f = program.existingMainScreen();
    DesignState &s = f->designView().design;
    Pacer &pacer = f->designView().renderer().context().pacer;
    std::printf("speed test: %.0f steps in half a second, class %.0f, machinedelay %.0f yields, one yield %.2f us\n",
                s.IterationCounter, s.machinespeed.toDouble(), s.machinedelay.toDouble(), pacer.yieldSeconds() * 1e6);
    if (s.machinespeed.toDouble() != 3) {
        // The default pace of a fast machine is what this measures.
        s.machinespeed = Variant::integer(3);
        s.machinedelay = Variant::dbl(2 * 2000);
        std::printf("(not a fast machine here: measuring with machinedelay %.0f)\n", s.machinedelay.toDouble());
    }

    // Draws the design that `prepare` sets up for `seconds`; `during` runs a
    // moment in (keys).
    auto run = [&](const std::function<void()> &prepare, const std::function<void()> &during) {
        prepare();
        Pace pace;
        double cpu0 = 0, wall0 = 0, passes0 = 0;
        QTimer::singleShot(300, [&] {
            if (during)
                during();
            cpu0 = cpuSeconds();
            wall0 = clock.now();
            passes0 = pacer.passesPaced();
        });
        QTimer::singleShot(int(300 + seconds * 1000), [&] {
            const double wall = clock.now() - wall0;
            pace.cpuPercent = 100 * (cpuSeconds() - cpu0) / wall;
            pace.passesPerSecond = (pacer.passesPaced() - passes0) / wall;
            f->designView().endDesign();
            f->designView().setAutocycle(false);
        });
        f->designView().drawLoadedDesign();
        whileDrawing(f);
        return pace;
    };
    // A random design of one family, at the pace a fast machine gives it.
    auto family = [&](const char *name, const std::function<bool()> &wanted) {
        return std::make_pair(name, std::function<void()>([&, wanted] {
                                  do {
                                      chooseRandomDesign(f->designView().renderer().context());
                                  } while (!wanted() || s.tilestyle > Variant(1.0) || s.steps < Variant(0.01));
                                  pacer.setDelaytime(s.machinedelay);
                              }));
    };
    const std::vector<std::pair<const char *, std::function<void()>>> designs = {
        {"windmill", [&] {
             // Read as the Load button reads it, then drawn by run().
             clearForLoad(s);
             pacer.setDelaytime(s.machinedelay);
             loadDesignWithSecondTry(s, (services.programFolder + QStringLiteral("/wind mill.fgr")).toStdString());
         }},
        family("curve design", [&] { return s.spirfunchoice < Variant(6.0) && s.designtype == Variant(0.0); }),
        family("scattered shapes", [&] { return s.spirfunchoice < Variant(6.0) && s.designtype != Variant(0.0); }),
        family("spiral circles", [&] { return s.spirfunchoice >= Variant(6.0); }),
    };
    std::printf("%-18s %10s %14s\n", "default pace", "CPU %", "passes/s");
    for (const auto &d : designs) {
        const Pace p = run(d.second, nullptr);
        std::printf("%-18s %10.2f %14.1f\n", d.first, p.cpuPercent, p.passesPerSecond);
    }
    const auto &windmill = designs[0].second;
    const Pace slower = run(windmill, [&] {
        for (int k = 0; k < 3; ++k)
            typeCharacter(f, '-');
    });
    const Pace fastest = run(windmill, [&] { typeCharacter(f, '+'); });
    std::printf("windmill after three \"-\": CPU %.2f %%, %.1f passes/s\n", slower.cpuPercent, slower.passesPerSecond);
    std::printf("windmill after \"+\":       CPU %.2f %%, %.1f passes/s\n", fastest.cpuPercent, fastest.passesPerSecond);
    std::fflush(stdout);
    std::_Exit(0);
}
