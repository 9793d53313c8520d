#include "designs/pacer.h"

#include "designs/design_context.h"
#include "designs/flash_guard.h"
#include "designs/numbers.h"
#include "platform/core/fiber.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
// A sleep that ends a little late is made up for in the next one, up to this.
constexpr double kMostCatchUp = 0.01; // seconds
// Less than this left of a sleep is not worth waking up for again.
constexpr double kNothingLeft = 1e-6; // seconds

int yieldsAt(FixedYield where)
{
    switch (where) {
    case FixedYield::BeforeTurnedCopy:
        return 10;
    case FixedYield::AroundFilledBox:
        return 100;
    case FixedYield::AfterClear:
    case FixedYield::EveryHundredSteps:
    case FixedYield::BeforeMirrorStrokes:
    case FixedYield::AfterTurnedCopy:
        break;
    }
    return 1;
}

// The copies a pass of the design draws: a ring's turned copies, at most as
// many as the copy lists hold; one for any other design.
double copiesPerPass(const DesignState &s)
{
    if (s.mirror != Variant(4.0))
        return 1;
    return double(designs::forCount(1, s.numofimages.toDouble(), DesignState::kPointSlots));
}
} // namespace

Pacer::Pacer(const DesignContext &ctx)
    : m_ctx(ctx), m_state(ctx.s), m_options(ctx.options), m_clock(ctx.clock), m_host(ctx.host)
{
}

void Pacer::setDelaytime(const Variant &yields)
{
    m_delaytime = yields;
    adjustDelay();
}

void Pacer::adjustDelay()
{
    // Kept as it is (its subtype included) for a design without a ring; a
    // ring without copies has nothing to wait for.
    if (m_state.mirror == Variant(4.0))
        m_delaytimeadjusted = Variant::dbl(copiesPerPass(m_state) * m_delaytime.toDouble());
    else
        m_delaytimeadjusted = m_delaytime;
}

double Pacer::delaySeconds() const { return std::max(m_delaytimeadjusted.toDouble(), 0.0) * yieldUnit(); }

void Pacer::setDelaySeconds(double seconds)
{
    const double yields = std::max(seconds, 0.0) / yieldUnit();
    setDelaytime(Variant::dbl(yields / std::max(copiesPerPass(m_state), 1.0)));
}

void Pacer::setUnitFromSpeedTest(double steps)
{
    // machinedelay is two yields for each step of the half second.
    if (steps >= 1 && m_yieldSeconds > 0)
        m_yieldSeconds = kDefaultDelaySeconds / (2 * steps);
}

double Pacer::hostWork() const { return m_host.workSeconds ? m_host.workSeconds() : 0; }

namespace {
double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void Pacer::beginTurn()
{
    // Read only for a turn of some length: a turn of 0 is over at every
    // check, an endless one at none.
    m_turnEnds = m_turnSeconds > 0 && std::isfinite(m_turnSeconds) ? steadySeconds() + m_turnSeconds : 0;
}

bool Pacer::turnIsOver() const
{
    if (!(m_turnSeconds > 0))
        return true;
    if (std::isinf(m_turnSeconds))
        return false;
    return steadySeconds() >= m_turnEnds;
}

void Pacer::check()
{
    if (turnIsOver()) {
        m_wakeAfter = 0;
        ++m_suspensions;
        Fiber::suspend();
    }
}

void Pacer::yield(FixedYield where)
{
    // However many yields the point stands for, it is one look at the turn.
    m_yieldsMade += yieldsAt(where);
    check();
}

void Pacer::waitWhilePaused()
{
    m_wakeAfter = std::numeric_limits<double>::infinity();
    ++m_suspensions;
    Fiber::suspend();
}

void Pacer::suspendFor(double seconds)
{
    m_wakeAfter = seconds;
    ++m_suspensions;
    Fiber::suspend();
}

bool Pacer::canWait() const
{
    // Only a drawing on a stack of its own can be suspended for a wait; a
    // step body called on its own (a test of one family) draws straight on.
    return Fiber::current() != nullptr;
}

void Pacer::choosePaceShare()
{
    m_drawingShare = m_delaytimeadjusted >= Variant(1.0) ? kPacedShare : kDrawingShare;
}

void Pacer::pace()
{
    holdBackFlashes();
    ++m_passesPaced;
    measurePace();
    if (m_options.skipPacing) {
        ++m_yieldsMade;
        check();
        return;
    }
    // The delay's first yield is made; the rest are slept, yieldSeconds each.
    const double delay = m_delaytimeadjusted.toDouble();
    if (delay >= 1) {
        ++m_yieldsMade;
        check();
        m_paceDebt += (std::floor(delay) - 1) * std::max(m_yieldSeconds, 0.0);
    }
    double sleep = sleepBeforeNextPass();
    if (sleep > 0 && m_host.present) {
        m_host.present();
        // The repaint is drawing too: the sleep is decided again with it.
        sleep = sleepBeforeNextPass();
    }
    sleepFor(sleep);
    ++m_yieldsMade;
    check();
}

void Pacer::measurePace()
{
    // The speed test counts its steps on the clock: no extra readings.
    if (m_ctx.request.testingMachineSpeed)
        return;
    const double now = m_clock.now();
    const double elapsed = now - m_spanStart;
    if (!(elapsed >= 0)) {
        m_spanStart = now;
        m_spanPasses = m_passesPaced;
        m_spanWork = hostWork();
        return;
    }
    if (elapsed < kPaceSpanSeconds)
        return;
    const double work = hostWork();
    const double passes = m_passesPaced - m_spanPasses;
    // Several spans' time in one: the design was paused or held up.
    if (elapsed < 4 * kPaceSpanSeconds && passes > 0)
        m_lastSpan = {elapsed / passes, std::max(work - m_spanWork, 0.0) / passes};
    m_spanStart = now;
    m_spanPasses = m_passesPaced;
    m_spanWork = work;
}

Pacer::KeptPace Pacer::keptPace() const
{
    if (!std::isnan(m_lastSpan.passSeconds))
        return m_lastSpan;
    KeptPace soFar;
    const double passes = m_passesPaced - m_spanPasses;
    const double elapsed = m_clock.now() - m_spanStart;
    if (passes > 0 && elapsed > 0 && elapsed < 4 * kPaceSpanSeconds) {
        soFar.passSeconds = elapsed / passes;
        soFar.workPerPass = std::max(hostWork() - m_spanWork, 0.0) / passes;
    }
    return soFar;
}

void Pacer::startDesign()
{
    m_spanStart = std::numeric_limits<double>::quiet_NaN();
    m_lastSpan = KeptPace{};
    m_paceDebt = 0;
    m_frameSeconds = kFrameSeconds;
    m_frameStart = m_awakeSince = m_clock.now();
    m_awakeWork = hostWork();
    m_frameDrawn = 0;
    m_workedAsleepUncounted = 0;
}

double Pacer::drawnSinceAwake(double now, double work) const
{
    // Only the part of this frame and the one before counts (a pass longer
    // than that is held back by its share of the frame it ends in).
    const double wall = now - std::max(m_awakeSince, m_frameStart - m_frameSeconds);
    if (!m_host.workSeconds)
        return wall;
    // The processor time, when the host can tell it: on a computer busy with
    // other programs the clock runs on while the drawing waits for the
    // processor, and the design would draw less than its share.
    return std::clamp(work - m_awakeWork, 0.0, std::max(wall, 0.0));
}

double Pacer::sleepBeforeNextPass()
{
    // The speed test sleeps only for a delay: its steps are what it counts.
    if (m_ctx.request.testingMachineSpeed && m_paceDebt < m_frameSeconds)
        return 0;
    const double now = m_clock.now();
    const double work = hostWork();
    if (std::isnan(m_awakeSince)) {
        // The first pass of a host that never started the pace.
        m_frameStart = m_awakeSince = now;
        m_awakeWork = work;
        m_frameDrawn = 0;
    }
    if (now - m_frameStart >= m_frameSeconds || now < m_frameStart) {
        // A frame went by within the budget (the delay's sleeps filled it):
        // a new one begins. Drawing since the last sleep still counts.
        m_frameStart = now;
        m_frameDrawn = 0;
    }
    m_frameDrawn += m_workedAsleepUncounted;
    m_workedAsleepUncounted = 0;
    double sleep = m_paceDebt >= m_frameSeconds ? m_paceDebt : 0;
    const double drawn = m_frameDrawn + drawnSinceAwake(now, work);
    if (!m_ctx.request.testingMachineSpeed && drawn >= m_frameSeconds * m_drawingShare) {
        // The budget is spent: sleep until the drawing is its share of the
        // time since the frame began (the rest of the frame, or longer after
        // a pass that alone drew for more than the budget).
        sleep = std::max(sleep, m_frameStart + drawn / m_drawingShare - now);
    }
    return sleep;
}

void Pacer::sleepFor(double seconds)
{
    if (!(seconds > 0) || !canWait())
        return;
    const double start = m_clock.now();
    const double deadline = start + seconds;
    const bool forBudget = seconds > m_paceDebt;
    const double debtDue = start + m_paceDebt;
    const double workBefore = hostWork();
    // Events (keys, the mouse, paints) are handled as they come; the sleep
    // ends early only when the design stops, pauses or has run out of its
    // time (Space while auto-cycling), so that the next design follows at once.
    for (double left = seconds; left > kNothingLeft; left = deadline - m_clock.now()) {
        if (m_ctx.stopped() || m_ctx.paused || m_ctx.overTime()) {
            m_paceDebt = 0;
            break;
        }
        suspendFor(left);
    }
    const double woke = m_clock.now();
    // Time slept counts against the delay, a late wake included (up to kMostCatchUp).
    if (m_paceDebt != 0)
        m_paceDebt = std::max(debtDue - woke, -kMostCatchUp);
    countSleep(start, workBefore, woke, forBudget);
}

void Pacer::countSleep(double start, double workBefore, double woke, bool newFrame)
{
    // What the window did while the design slept (repainting what it drew,
    // above all) is drawing too, counted in the frame that the design wakes in.
    const double workAfter = hostWork();
    m_workedAsleepUncounted += std::clamp(workAfter - workBefore, 0.0, woke - start);
    if (newFrame) {
        m_frameStart = woke;
        m_frameDrawn = 0;
    } else {
        m_frameDrawn += drawnSinceAwake(start, workBefore);
    }
    m_awakeSince = woke;
    m_awakeWork = workAfter;
}

void Pacer::holdBackFlashes()
{
    if (!m_flashGuard || !m_options.flashGuard)
        return;
    const double heldBefore = m_secondsHeldBack;
    sleepUntil(m_flashGuard->notBefore(), true);
    // A design the guard has to hold is drawn a display frame at a time for
    // the rest of its life: the guard sees each frame's picture and can stop
    // the next one, where a burst of two frames' drawing could overshoot its
    // limit before the guard saw any of it.
    if (m_secondsHeldBack > heldBefore)
        m_frameSeconds = kDisplayFrameSeconds;
}

void Pacer::holdBackClear(Rgb colour)
{
    // Not left early: whatever comes next starts with this clear.
    if (m_flashGuard && m_options.flashGuard)
        sleepUntil(m_flashGuard->clearNotBefore(colour), false);
}

void Pacer::sleepUntil(double time, bool leaveWhenStopped)
{
    // Headless drawing has no time to keep; no time at all needs no look at
    // the clock.
    if (m_options.skipPacing || time == -std::numeric_limits<double>::infinity() || !canWait())
        return;
    // Nothing drawn reaches the screen: nothing can flash there.
    if (m_host.drawingReachesScreen && !m_host.drawingReachesScreen())
        return;
    const double start = m_clock.now();
    if (!(time - start > kNothingLeft))
        return;
    if (m_host.present)
        m_host.present();
    const double workBefore = hostWork();
    double now = start;
    while (time - now > kNothingLeft) {
        if (leaveWhenStopped && m_ctx.stopped())
            break;
        suspendFor(time - now);
        now = m_clock.now();
    }
    m_secondsHeldBack += now - start;
    // The time held back is not drawing (a host that cannot tell its
    // processor time would count it so, and sleep it a second time).
    if (!std::isnan(m_awakeSince))
        countSleep(start, workBefore, now, false);
}
