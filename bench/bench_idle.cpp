// How much of a core the program uses while it waits, and how often it wakes
// up (the context switches of all its threads, a second): at a question, in a
// paused design and on the word-list error screen. Each wait lasts the given
// seconds (default 10) and is set beside a bare Qt event loop with one
// window, idle for as long, as the baseline.
//
//   bench_idle [seconds]
//
// Uses the offscreen platform unless a display is named (run it under Xvfb
// for the X server's figures).

#include "app/form1.h"
#include "app/form2.h"
#include "app/program.h"
#include "app/word_list_reading.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Real time, except that every reading moves it six seconds on: the hint
// search gives up at once, as it does on a list without hint words.
class HurriedClock final : public Clock
{
public:
    double now() const override { return m_real.now() + (m_jumps += 6); }
    double timer() const override { return m_real.timer(); }

private:
    SystemClock m_real;
    mutable double m_jumps = 0;
};

// Context switches of every thread of the program so far.
long contextSwitches()
{
    long sum = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                sum += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    }
    return sum;
}

// CPU over wall time of one wait, in per cent of one core, and wake-ups a second.
struct Span
{
    double cpu0 = 0, wall0 = 0, percent = 0, wakeUps = 0;
    long switches0 = 0;
    void begin()
    {
        switches0 = contextSwitches();
        cpu0 = cpuSeconds();
        wall0 = wallSeconds();
    }
    void end()
    {
        const double wall = wallSeconds() - wall0;
        percent = 100 * (cpuSeconds() - cpu0) / wall;
        wakeUps = double(contextSwitches() - switches0) / wall;
    }
};

// Runs `start` inside an event loop; `span` is measured from `after` seconds
// on for `seconds`, then `finish` runs and the loop ends.
Span measure(double after, double seconds, const std::function<void()> &start, const std::function<void()> &finish)
{
    Span span;
    QEventLoop loop;
    // The loop ends once the wait is over and what `start` began has returned.
    bool started = false, finished = false;
    QTimer::singleShot(int(after * 1000), [&] { span.begin(); });
    QTimer::singleShot(int((after + seconds) * 1000), [&] {
        span.end();
        finish();
        finished = true;
        if (started)
            loop.quit();
    });
    QTimer::singleShot(0, [&] {
        start();
        started = true;
        if (finished)
            loop.quit();
    });
    loop.exec();
    return span;
}

} // namespace

int main(int argc, char **argv)
{
    useOffscreenUnlessADisplayIsNamed();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;

    // Baseline: one bare window and nothing to do.
    QWidget bare;
    bare.resize(640, 480);
    bare.show();
    bool idle = true;
    const Span baseline = measure(0.5, seconds, [] {}, [&] { idle = false; });
    (void)idle;
    bare.hide();

    BenchServices bench;
    Services &services = bench.services;
    FlagEnder &ender = bench.ender;
    Program program(services, false);

    // A question waits for its answer, from a while after the main screen
    // opened (its start-up, the speed test among it, is over by then).
    program.showIntro();
    const Span question = measure(
        3, seconds, [&] { program.intro()->Command1->click(); }, [] {});
    Form1 *main = program.existingMainScreen();

    // A design paused with P a moment after it began.
    const Span paused = measure(
        0.5, seconds,
        [&] {
            QTimer::singleShot(300, [&] { typeCharacter(main, 'p'); });
            main->findChild<QPushButton *>(QStringLiteral("Command6"))->click();
        },
        [&] {
            main->designView().renderer().setPaused(false);
            main->designView().endDesign();
        });

    // The word-list error screen, of a list whose hint search gives up.
    HurriedClock hurried;
    Services failingServices{hurried, bench.random, bench.dialogs, ender, bench.wakeUps, services.programFolder};
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("wordlist.txt"));
    {
        QFile f(list);
        f.open(QIODevice::WriteOnly);
        f.write("aa\naa\naa\n");
    }
    Program failing(failingServices, false);
    readWordList(failingServices, failing.quiz(), list, nullptr);
    failing.showIntro();
    const Span errorScreen = measure(
        0.5, seconds, [&] { failing.intro()->Command1->click(); }, [&] { ender.end(); });
    const bool errorShown = failing.quiz().wordlisterror;

    std::printf("waiting for %.0f s on the %s platform, CPU in %% of one core\n", seconds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  bare Qt window (baseline)   %6.3f %%  %5.1f wake-ups a second\n", baseline.percent, baseline.wakeUps);
    std::printf("  question waiting            %6.3f %%  %5.1f wake-ups a second\n", question.percent, question.wakeUps);
    std::printf("  design paused               %6.3f %%  %5.1f wake-ups a second\n", paused.percent, paused.wakeUps);
    std::printf("  word-list error screen      %6.3f %%  %5.1f wake-ups a second%s\n", errorScreen.percent,
                errorScreen.wakeUps, errorShown ? "" : " (not shown!)");
    std::fflush(stdout);
    std::_Exit(0);
}
