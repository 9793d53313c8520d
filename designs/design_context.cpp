#include "designs/design_context.h"

#include "designs/flash_guard.h"
#include "platform/core/clock.h"

#include <algorithm>
#include <cmath>

namespace {
// A sleep that ends a little late is made up for in the next one, up to this.
constexpr double kMostCatchUp = 0.01; // seconds
// Less than this left of a sleep is not worth waking up for again.
constexpr double kNothingLeft = 1e-6; // seconds
} // namespace

void DesignContext::pace()
{
    holdBackFlashes();
    ++passesPaced;
    if (!options.skipPacing) {
        const double delay = s.delaytimeadjusted.toDouble();
        if (host.waitAtMost && s.yieldSeconds > 0) {
            if (delay >= 1) {
                yield();
                sleepFor((std::floor(delay) - 1) * s.yieldSeconds);
            }
        } else {
            for (double j = 1; j <= delay && s.doingdesign; ++j)
                yield();
        }
    }
    yield();
}

void DesignContext::sleepFor(double seconds)
{
    paceDebt += seconds;
    if (paceDebt < kShortestSleep)
        return;
    const double deadline = clock.now() + paceDebt;
    // Events (keys, the mouse, paints) are handled as they come; the sleep
    // ends early only when the design stops or pauses.
    for (double left = paceDebt; left > kNothingLeft; left = deadline - clock.now()) {
        if (!s.doingdesign || s.paused || restartRequested) {
            paceDebt = 0;
            return;
        }
        host.waitAtMost(left);
    }
    paceDebt = std::max(deadline - clock.now(), -kMostCatchUp);
}

void DesignContext::holdBackFlashes()
{
    if (flashGuard && options.flashGuard)
        sleepUntil(flashGuard->notBefore(), true);
}

void DesignContext::holdBackClear(Rgb colour)
{
    // Not left early: whatever comes next starts with this clear.
    if (flashGuard && options.flashGuard)
        sleepUntil(flashGuard->clearNotBefore(colour), false);
}

void DesignContext::sleepUntil(double time, bool leaveWhenStopped)
{
    // Hosts that cannot sleep (headless drawing) have no time to keep.
    if (options.skipPacing || !host.waitAtMost)
        return;
    for (double left = time - clock.now(); left > kNothingLeft; left = time - clock.now()) {
        if (leaveWhenStopped && (!s.doingdesign || restartRequested))
            return;
        host.waitAtMost(left);
    }
}
