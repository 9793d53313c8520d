#include "designs/pace_keys.h"

#include "designs/preparation.h"

#include <algorithm>
#include <cmath>

namespace {

double yieldUnit(const DesignState &s) { return s.yieldSeconds > 0 ? s.yieldSeconds : DesignState::kDelayUnitSeconds; }

double delaySeconds(const DesignState &s) { return std::max(s.delaytimeadjusted.toDouble(), 0.0) * yieldUnit(s); }

void setDelaySeconds(DesignState &s, double seconds)
{
    const double yields = std::max(seconds, 0.0) / yieldUnit(s);
    s.delaytimeadjusted = Variant::dbl(yields);
    s.delaytime = Variant::dbl(yields / delayCopies(s));
}

// What a pass takes now by the delay and the drawing budget: the delay plus
// the drawing, or the drawing over its share when the budget holds it back.
double modelPassSeconds(const DesignContext &ctx, double work)
{
    return std::max(delaySeconds(ctx.s) + work, work / ctx.drawingShare);
}

} // namespace

void slowerPace(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    const DesignContext::KeptPace kept = ctx.keptPace();
    const double work = kept.workPerPass;
    // The measured pace counts what the model does not know (the flash
    // guard's holds); the model counts the presses made since the measurement.
    double pass = modelPassSeconds(ctx, work);
    if (!std::isnan(kept.passSeconds))
        pass = std::max(pass, kept.passSeconds);
    if (!(pass > 0) || pass >= kSlowestPassSeconds)
        return;
    const double target = std::min(pass * kPaceStep, kSlowestPassSeconds);
    setDelaySeconds(s, std::max(target - work, delaySeconds(s)));
}

void fasterPace(DesignContext &ctx)
{
    DesignState &s = ctx.s;
    const double delay = delaySeconds(s);
    if (!(delay > 0))
        return;
    const double work = ctx.keptPace().workPerPass;
    const double target = modelPassSeconds(ctx, work) / kPaceStep;
    // Below what the budget gives a design without a delay, the delay only
    // costs wake-ups: it ends, and the budget alone paces the design.
    if (target <= work / ctx.drawingShare || target - work < yieldUnit(s)) {
        setDelaySeconds(s, 0);
        return;
    }
    setDelaySeconds(s, std::min(target - work, delay));
}
