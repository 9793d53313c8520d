#include "app/speed_test.h"

#include "platform/core/clock.h"
#include "platform/services.h"

#include <algorithm>

double measureYieldSeconds(Services &services)
{
    constexpr int kYields = 200;
    const double start = services.clock.now();
    for (int k = 0; k < kYields; ++k)
        services.doEvents();
    const double each = (services.clock.now() - start) / kYields;
    return std::clamp(each, 2e-6, 2e-3);
}
