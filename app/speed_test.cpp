#include "app/speed_test.h"

#include "platform/core/clock.h"
#include "platform/services.h"

#include <algorithm>
#include <limits>

double measureYieldSeconds(Services &services)
{
    // The cheapest of many short batches: a paint, another program or the
    // first yields' own start-up costs land in some batches and not in the
    // cheapest, so the figure is that of an idle yield, the same from start
    // to start.
    constexpr int kBatches = 25;
    constexpr int kYieldsPerBatch = 40;
    double cheapest = std::numeric_limits<double>::infinity();
    for (int b = 0; b < kBatches; ++b) {
        const double start = services.clock.now();
        for (int k = 0; k < kYieldsPerBatch; ++k)
            services.doEvents();
        cheapest = std::min(cheapest, (services.clock.now() - start) / kYieldsPerBatch);
    }
    return std::clamp(cheapest, 1e-7, 2e-3);
}
