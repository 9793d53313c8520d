#include "designs/pace_keys.h"

#include <algorithm>
#include <cmath>

namespace {

// What a pass takes now by the delay and the drawing budget: the delay plus
// the drawing, or the drawing over its share when the budget holds it back.
double modelPassSeconds(const Pacer &pacer, double work)
{
    return std::max(pacer.delaySeconds() + work, work / pacer.drawingShare());
}

} // namespace

void slowerPace(Pacer &pacer)
{
    const Pacer::KeptPace kept = pacer.keptPace();
    const double work = kept.workPerPass;
    // The measured pace counts what the model does not know (the flash
    // guard's holds); the model counts the presses made since the measurement.
    double pass = modelPassSeconds(pacer, work);
    if (!std::isnan(kept.passSeconds))
        pass = std::max(pass, kept.passSeconds);
    if (!(pass > 0) || pass >= kSlowestPassSeconds)
        return;
    const double target = std::min(pass * kPaceStep, kSlowestPassSeconds);
    pacer.setDelaySeconds(std::max(target - work, pacer.delaySeconds()));
}

void fasterPace(Pacer &pacer)
{
    const double delay = pacer.delaySeconds();
    if (!(delay > 0))
        return;
    const double work = pacer.keptPace().workPerPass;
    const double target = modelPassSeconds(pacer, work) / kPaceStep;
    // Below what the budget gives a design without a delay, the delay only
    // costs wake-ups: it ends, and the budget alone paces the design.
    if (target <= work / pacer.drawingShare() || target - work < pacer.yieldUnit()) {
        pacer.setDelaySeconds(0);
        return;
    }
    pacer.setDelaySeconds(std::min(target - work, delay));
}
