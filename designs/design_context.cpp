#include "designs/design_context.h"

#include "designs/flash_guard.h"
#include "platform/core/clock.h"
#include "platform/core/fiber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A sleep that ends a little late is made up for in the next one, up to this.
constexpr double kMostCatchUp = 0.01; // seconds
// Less than this left of a sleep is not worth waking up for again.
constexpr double kNothingLeft = 1e-6; // seconds
} // namespace

void DesignContext::yield()
{
    if (driven) {
        wakeAfter = 0;
        Fiber::suspend();
    } else if (host.doEvents) {
        host.doEvents();
    }
}

void DesignContext::waitForEvents()
{
    if (driven) {
        wakeAfter = std::numeric_limits<double>::infinity();
        Fiber::suspend();
    } else if (host.waitForEvents) {
        host.waitForEvents();
    } else {
        yield();
    }
}

void DesignContext::waitAtMost(double seconds)
{
    if (driven) {
        wakeAfter = seconds;
        Fiber::suspend();
    } else {
        host.waitAtMost(seconds);
    }
}

void DesignContext::pace()
{
    holdBackFlashes();
    ++passesPaced;
    measurePace();
    const double delay = options.skipPacing ? 0 : s.delaytimeadjusted.toDouble();
    if (!canSleep() || options.skipPacing || !(s.yieldSeconds > 0)) {
        // A host that cannot sleep counts the delay out in yields.
        for (double j = 1; j <= delay && s.doingdesign; ++j)
            yield();
        yield();
        return;
    }
    if (delay >= 1) {
        yield();
        paceDebt += (std::floor(delay) - 1) * s.yieldSeconds;
    }
    double sleep = sleepBeforeNextPass();
    if (sleep > 0 && host.present) {
        host.present();
        // The repaint is drawing too: the sleep is decided again with it.
        sleep = sleepBeforeNextPass();
    }
    sleepFor(sleep);
    yield();
}

void DesignContext::measurePace()
{
    // The speed test counts its steps on the clock: no extra readings.
    if (s.testingMachineSpeed)
        return;
    const double now = clock.now();
    const double elapsed = now - m_spanStart;
    if (!(elapsed >= 0)) {
        m_spanStart = now;
        m_spanPasses = passesPaced;
        m_spanWork = hostWork();
        return;
    }
    if (elapsed < kPaceSpanSeconds)
        return;
    const double work = hostWork();
    const double passes = passesPaced - m_spanPasses;
    // Several spans' time in one: the design was paused or held up.
    if (elapsed < 4 * kPaceSpanSeconds && passes > 0)
        m_lastSpan = {elapsed / passes, std::max(work - m_spanWork, 0.0) / passes};
    m_spanStart = now;
    m_spanPasses = passesPaced;
    m_spanWork = work;
}

DesignContext::KeptPace DesignContext::keptPace() const
{
    if (!std::isnan(m_lastSpan.passSeconds))
        return m_lastSpan;
    KeptPace soFar;
    const double passes = passesPaced - m_spanPasses;
    const double elapsed = clock.now() - m_spanStart;
    if (passes > 0 && elapsed > 0 && elapsed < 4 * kPaceSpanSeconds) {
        soFar.passSeconds = elapsed / passes;
        soFar.workPerPass = std::max(hostWork() - m_spanWork, 0.0) / passes;
    }
    return soFar;
}

void DesignContext::startPace()
{
    m_spanStart = std::numeric_limits<double>::quiet_NaN();
    m_lastSpan = KeptPace{};
    paceDebt = 0;
    frameSeconds = kFrameSeconds;
    frameStart = awakeSince = clock.now();
    awakeWork = hostWork();
    frameDrawn = 0;
    workedAsleepUncounted = 0;
}

double DesignContext::drawnSinceAwake(double now, double work) const
{
    // Only the part of this frame and the one before counts (a pass longer
    // than that is held back by its share of the frame it ends in).
    const double wall = now - std::max(awakeSince, frameStart - frameSeconds);
    if (!host.workSeconds)
        return wall;
    // The processor time, when the host can tell it: on a computer busy with
    // other programs the clock runs on while the drawing waits for the
    // processor, and the design would draw less than its share.
    return std::clamp(work - awakeWork, 0.0, std::max(wall, 0.0));
}

double DesignContext::sleepBeforeNextPass()
{
    // The speed test sleeps only for a delay: its steps are what it counts.
    if (s.testingMachineSpeed && paceDebt < frameSeconds)
        return 0;
    const double now = clock.now();
    const double work = hostWork();
    if (std::isnan(awakeSince)) {
        // The first pass of a host that never started the pace.
        frameStart = awakeSince = now;
        awakeWork = work;
        frameDrawn = 0;
    }
    if (now - frameStart >= frameSeconds || now < frameStart) {
        // A frame went by within the budget (the delay's sleeps filled it):
        // a new one begins. Drawing since the last sleep still counts.
        frameStart = now;
        frameDrawn = 0;
    }
    frameDrawn += workedAsleepUncounted;
    workedAsleepUncounted = 0;
    double sleep = paceDebt >= frameSeconds ? paceDebt : 0;
    const double drawn = frameDrawn + drawnSinceAwake(now, work);
    if (!s.testingMachineSpeed && drawn >= frameSeconds * drawingShare) {
        // The budget is spent: sleep until the drawing is its share of the
        // time since the frame began (the rest of the frame, or longer after
        // a pass that alone drew for more than the budget).
        sleep = std::max(sleep, frameStart + drawn / drawingShare - now);
    }
    return sleep;
}

void DesignContext::sleepFor(double seconds)
{
    if (!(seconds > 0))
        return;
    const double start = clock.now();
    const double deadline = start + seconds;
    const bool forBudget = seconds > paceDebt;
    const double debtDue = start + paceDebt;
    const double workBefore = hostWork();
    // Events (keys, the mouse, paints) are handled as they come; the sleep
    // ends early only when the design stops, pauses or has run out of its
    // time (Space while auto-cycling), so that the next design follows at once.
    for (double left = seconds; left > kNothingLeft; left = deadline - clock.now()) {
        const bool overTime = s.autocycle && clock.now() - s.starttime > s.timeperdesign;
        if (!s.doingdesign || s.paused || restartRequested || overTime) {
            paceDebt = 0;
            break;
        }
        waitAtMost(left);
    }
    const double woke = clock.now();
    // Time slept counts against the delay, a late wake included (up to kMostCatchUp).
    if (paceDebt != 0)
        paceDebt = std::max(debtDue - woke, -kMostCatchUp);
    countSleep(start, workBefore, woke, forBudget);
}

void DesignContext::countSleep(double start, double workBefore, double woke, bool newFrame)
{
    // What the window did while the design slept (repainting what it drew,
    // above all) is drawing too, counted in the frame that the design wakes in.
    const double workAfter = hostWork();
    workedAsleepUncounted += std::clamp(workAfter - workBefore, 0.0, woke - start);
    if (newFrame) {
        frameStart = woke;
        frameDrawn = 0;
    } else {
        frameDrawn += drawnSinceAwake(start, workBefore);
    }
    awakeSince = woke;
    awakeWork = workAfter;
}

void DesignContext::holdBackFlashes()
{
    if (!flashGuard || !options.flashGuard)
        return;
    const double heldBefore = secondsHeldBack;
    sleepUntil(flashGuard->notBefore(), true);
    // A design the guard has to hold is drawn a display frame at a time for
    // the rest of its life: the guard sees each frame's picture and can stop
    // the next one, where a burst of two frames' drawing could overshoot its
    // limit before the guard saw any of it.
    if (secondsHeldBack > heldBefore)
        frameSeconds = kDisplayFrameSeconds;
}

void DesignContext::holdBackClear(Rgb colour)
{
    // Not left early: whatever comes next starts with this clear.
    if (flashGuard && options.flashGuard)
        sleepUntil(flashGuard->clearNotBefore(colour), false);
}

void DesignContext::sleepUntil(double time, bool leaveWhenStopped)
{
    // Hosts that cannot sleep (headless drawing) have no time to keep; no
    // time at all needs no look at the clock.
    if (options.skipPacing || !canSleep() || time == -std::numeric_limits<double>::infinity())
        return;
    const double start = clock.now();
    if (!(time - start > kNothingLeft))
        return;
    if (host.present)
        host.present();
    const double workBefore = hostWork();
    double now = start;
    while (time - now > kNothingLeft) {
        if (leaveWhenStopped && (!s.doingdesign || restartRequested))
            break;
        waitAtMost(time - now);
        now = clock.now();
    }
    secondsHeldBack += now - start;
    // The time held back is not drawing (a host that cannot tell its
    // processor time would count it so, and sleep it a second time).
    if (!std::isnan(awakeSince))
        countSleep(start, workBefore, now, false);
}
