#pragma once
// What the benchmarks that run the real program share: quiet services and
// the process's processor time.

#include "app/drawing_loop.h"
#include "app/form1.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "platform/wake_ups.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QDir>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cmath>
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
    QtWakeUps wakeUps;
    Services services{clock, random, dialogs, ender, wakeUps, QDir::cleanPath(QCoreApplication::applicationDirPath())};
};

// Waits for events or for at most some seconds, then runs what is pending,
// sleeping meanwhile (processEvents with a time limit returns at once when
// nothing is pending, and would spin).
class EventWaiter
{
public:
    EventWaiter()
    {
        m_wake.setSingleShot(true);
        m_wake.setTimerType(Qt::PreciseTimer);
    }
    void waitAtMost(double seconds)
    {
        if (!(seconds > 0)) {
            QCoreApplication::processEvents();
            return;
        }
        m_wake.start(int(std::min(std::ceil(seconds * 1000), 3600000.0)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_wake.stop();
    }

private:
    QTimer m_wake;
};

// Runs the event loop until the main screen's start-up sequence (its speed
// test, then the first question) is over.
inline void waitForStartUp(Form1 *f)
{
    if (f->isStartedUp())
        return;
    QEventLoop loop;
    QObject::connect(f, &Form1::startedUp, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop while the main screen draws: until its drawing ends.
inline void whileDrawing(Form1 *f)
{
    if (!f->designView().drawingLoop().isDrawing())
        return;
    QEventLoop loop;
    QObject::connect(&f->designView().drawingLoop(), &DrawingLoop::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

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
