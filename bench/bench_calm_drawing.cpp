// What designs cost while they draw: a fixed, seeded set of random designs in
// the real main window over a whole 1920 x 1080 X server, each for some
// seconds at the default pace that the real start-up speed test gives. Per
// design it prints the program's CPU and the X server's CPU (per cent of one
// core, both from /proc/<pid>/stat), the drawn passes per second and the
// pixels of the window changed per second, and the seconds the flash guard
// held the drawing back; then the median, 90th percentile,
// maximum and mean of each column.
//
//   bench_calm_drawing [designs] [seconds per design] [first seed] [machinedelay] [delay unit in us]
//                                                              (default 100 10 1, the speed test's own)
//
// On a busy machine the speed test's figures move from start to start (even
// its class): runs to be compared can be given a fast machine's machinedelay
// (class 3) and a delay unit instead, after the real test has run and been
// printed.
//
// Starts an Xvfb of its own (apt-get install xvfb), so that the X server's
// figure is that server's alone. Pixels changed are counted by comparing the
// window's backing image once a second with the one before: a pixel drawn
// over twice in that second counts once. The processor time of that
// comparison is left out of the program's figure.

#include "app/form1.h"
#include "app/form2.h"
#include "app/program.h"
#include "designs/generator.h"
#include "bench_support.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Processor seconds (user + system) of a process, from /proc/<pid>/stat.
double processCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces: the fields that follow start after its ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < text.size() && fields.size() < 15) {
        const size_t end = text.find(' ', at);
        fields.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    if (fields.size() < 13)
        return 0;
    // Fields 14 and 15 of the file (utime, stime), in clock ticks.
    return double(std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) / double(sysconf(_SC_CLK_TCK));
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Xvfb
{
    pid_t pid = -1;
    std::string display;

    bool start()
    {
        // The server picks a free display itself and names it on a pipe once
        // it is ready: benchmarks run side by side never share one.
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        const char *argv[] = {"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten",
                              "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char **>(argv), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        std::string number;
        char c;
        while (pid > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(ready[0]);
        if (pid <= 0 || number.empty())
            return false;
        display = ":" + number;
        return true;
    }
    void stop()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status;
            ::waitpid(pid, &status, 0);
            pid = -1;
        }
    }
    ~Xvfb() { stop(); }
};

struct Row
{
    double cpu = 0, xCpu = 0, passes = 0, pixels = 0;
    double held = 0; // seconds the flash guard held the drawing back
};

// Pixels that differ between two images of the same size.
long long changedPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return 0;
    long long n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const quint32 *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const quint32 *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            n += (p[x] & 0xffffff) != (q[x] & 0xffffff);
    }
    return n;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    const double at = p * double(v.size() - 1);
    const size_t lo = size_t(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::max(0, std::atoi(argv[1])) : 100;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const int firstSeed = argc > 3 ? std::atoi(argv[3]) : 1;
    const double givenDelay = argc > 4 ? std::atof(argv[4]) : 0;
    const double givenUnit = argc > 5 ? std::atof(argv[5]) * 1e-6 : 0;

    Xvfb server;
    if (!server.start()) {
        std::fprintf(stderr, "bench_calm_drawing: Xvfb could not be started (apt-get install xvfb)\n");
        return 1;
    }
    setenv("DISPLAY", server.display.c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    BenchServices bench;
    Services &services = bench.services;
    // As the program does, the window's work while a design sleeps counts
    // against the drawing budget; the benchmark's own sampling does not.
    double samplingSeconds = 0;
    services.workSeconds = [&] { return bench.clock.workSeconds() - samplingSeconds; };
    Program program(services, true);
    program.showIntro()->Command1->click();
    Form1 *f = program.existingMainScreen();
    waitForStartUp(f);
    DesignState &s = f->designView().design;
    Pacer &pacer = f->designView().renderer().context().pacer;
    std::printf("X server %s (pid %d), window %d x %d\n", server.display.c_str(), int(server.pid), f->width(),
                f->height());
    std::printf("speed test: %.0f steps in half a second, class %.0f, machinedelay %.0f, delay unit %.2f us\n",
                s.IterationCounter, s.machinespeed.toDouble(), s.machinedelay.toDouble(), pacer.yieldSeconds() * 1e6);
    std::printf("an idle yield now (cheapest of 25 batches of 40): %.2f us\n", measureYieldSeconds(bench.clock) * 1e6);
    if (givenDelay > 0) {
        s.machinespeed = Variant::integer(3);
        s.machinedelay = Variant::dbl(givenDelay);
    }
    if (givenUnit > 0)
        pacer.setYieldSeconds(givenUnit);
    if (givenDelay > 0 || givenUnit > 0)
        std::printf("given: class %.0f, machinedelay %.0f, delay unit %.2f us\n", s.machinespeed.toDouble(),
                    s.machinedelay.toDouble(), pacer.yieldSeconds() * 1e6);
    std::printf("%d designs, %.0f s each, seeds from %d\n\n", count, seconds, firstSeed);
    // delay: the delay the random choice gave; drawn: the one the design drew with (0 for tilings and tiny steps).
    std::printf("%5s %-9s %7s %8s %6s %8s %8s %9s %12s %7s\n", "seed", "family", "delay", "drawn", "tile", "CPU %",
                "X CPU %", "passes/s", "pixels/s", "held s");
    std::fflush(stdout);

    const pid_t self = ::getpid();
    std::vector<Row> rows;
    for (int k = 0; k < count; ++k) {
        const int seed = firstSeed + k;
        DesignContext &ctx = f->designView().renderer().context();
        ctx.options.randomizeFromClock = false;
        services.random.randomize(seed);
        chooseRandomDesign(ctx);
        ctx.options.randomizeFromClock = true;
        const char *familyName = s.spirfunchoice >= Variant(6.0) ? "spiral"
                                 : s.designtype == Variant(0.0)  ? "curve"
                                                                 : "scatter";
        const double delay = pacer.delaytime().toDouble();
        const double tile = s.tilestyle.toDouble();

        Row row;
        double cpu0 = 0, x0 = 0, wall0 = 0, passes0 = 0, held0 = 0, sampling0 = 0;
        long long pixels = 0;
        QImage last;
        QTimer sampler;
        auto sample = [&] {
            const double t0 = threadCpuSeconds();
            QImage now = f->image().copy();
            if (!last.isNull())
                pixels += changedPixels(last, now);
            last = std::move(now);
            samplingSeconds += threadCpuSeconds() - t0;
        };
        QObject::connect(&sampler, &QTimer::timeout, sample);
        QTimer::singleShot(0, [&] {
            cpu0 = processCpuSeconds(self);
            sampling0 = samplingSeconds;
            x0 = processCpuSeconds(server.pid);
            wall0 = bench.clock.now();
            passes0 = pacer.passesPaced();
            held0 = pacer.secondsHeldBack();
            sample();
            sampler.start(1000);
        });
        QTimer::singleShot(int(seconds * 1000), [&] {
            sampler.stop();
            sample();
            const double wall = bench.clock.now() - wall0;
            row.cpu = 100 * (processCpuSeconds(self) - cpu0 - (samplingSeconds - sampling0)) / wall;
            row.xCpu = 100 * (processCpuSeconds(server.pid) - x0) / wall;
            row.passes = (pacer.passesPaced() - passes0) / wall;
            row.held = pacer.secondsHeldBack() - held0;
            row.pixels = double(pixels) / wall;
            f->designView().endDesign();
            f->designView().setAutocycle(false);
        });
        f->designView().drawLoadedDesign();
        whileDrawing(f);
        rows.push_back(row);
        std::printf("%5d %-9s %7.0f %8.0f %6.0f %8.2f %8.2f %9.1f %12.0f %7.2f\n", seed, familyName, delay,
                    pacer.delaytimeadjusted().toDouble(), tile, row.cpu, row.xCpu, row.passes, row.pixels, row.held);
        std::fflush(stdout);
    }

    auto column = [&](double Row::*m) {
        std::vector<double> v;
        for (const Row &r : rows)
            v.push_back(r.*m);
        return v;
    };
    std::vector<double> both;
    for (const Row &r : rows)
        both.push_back(r.cpu + r.xCpu);
    std::printf("\n%-10s %8s %8s %10s %9s %12s\n", "", "CPU %", "X CPU %", "both %", "passes/s", "pixels/s");
    auto line = [&](const char *name, const std::function<double(const std::vector<double> &)> &stat) {
        std::printf("%-10s %8.2f %8.2f %10.2f %9.1f %12.0f\n", name, stat(column(&Row::cpu)),
                    stat(column(&Row::xCpu)), stat(both), stat(column(&Row::passes)), stat(column(&Row::pixels)));
    };
    line("median", [](const std::vector<double> &v) { return percentile(v, 0.5); });
    line("90th pct", [](const std::vector<double> &v) { return percentile(v, 0.9); });
    line("max", [](const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); });
    line("mean", [](const std::vector<double> &v) {
        double sum = 0;
        for (double x : v)
            sum += x;
        return v.empty() ? 0 : sum / double(v.size());
    });
    std::fflush(stdout);
    // The program's windows are left as they are: ending here spares their teardown.
    server.stop();
    std::_Exit(0);
}
