#pragma once
// What the benchmarks that run the real program share: quiet services and
// the process's processor time.

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

// The offscreen platform, unless a display is named (run under Xvfb for the
// X server's figures). Call before the application is made.
inline void useOffscreenUnlessADisplayIsNamed()
{
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// Processor time of the whole process, in seconds.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seconds one yield to the event loop with nothing to do takes on this
// computer (what the program's drawing delay once counted), set beside
// the drawing delay's unit in what a benchmark prints. The cheapest of many
// short batches: a paint, another program or the first yields' own start-up
// costs land in some batches and not in the cheapest, so the figure is that
// of an idle yield, the same from start to start; the bounds keep a disturbed
// measurement from making it silly.
inline double measureYieldSeconds(const Clock &clock)
{
    constexpr int kBatches = 25;
    constexpr int kYieldsPerBatch = 40;
    double cheapest = std::numeric_limits<double>::infinity();
    for (int b = 0; b < kBatches; ++b) {
        const double start = clock.now();
        for (int k = 0; k < kYieldsPerBatch; ++k)
            QCoreApplication::processEvents();
        cheapest = std::min(cheapest, (clock.now() - start) / kYieldsPerBatch);
    }
    return std::clamp(cheapest, 1e-7, 2e-3);
}

// Messages go to standard error; dialogs are cancelled at once.
class QuietDialogs final : public Dialogs
{
public:
    void msgBox(QWidget *, const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    QString showOpen(QWidget *, const FileDialogRequest &) override { return {}; }
    QString showSave(QWidget *, const FileDialogRequest &) override { return {}; }
};

// Ending the program only raises a flag, so the benchmark goes on.
class FlagEnder final : public Ender
{
public:
    void end() override { m_ended = true; }
    bool ended() const override { return m_ended; }

private:
    bool m_ended = false;
};

// The program's own services on the real clock, quiet, with the program
// folder beside the benchmark. Make it once the application exists.
struct BenchServices
{
    SystemClock clock;
    Random random;
    QuietDialogs dialogs;
    FlagEnder ender;
    EventWaiter waiter;
    Services services{clock, random, dialogs, ender, processPendingEvents, waitForEvents,
                      QDir::cleanPath(QCoreApplication::applicationDirPath())};

    BenchServices()
    {
        services.waitAtMost = [this](double seconds) { waiter.waitAtMost(seconds); };
    }
};

// A key typed in the window, as the keyboard would: it reaches the window's
// key commands first and then the control that has the focus.
inline void typeCharacter(QWidget *window, char c)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    const QString text(QChar::fromLatin1(c));
    const Qt::Key key = Qt::Key(QChar::fromLatin1(c).toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}
