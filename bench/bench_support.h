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
#include <cstdio>
#include <cstdlib>
#include <ctime>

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
