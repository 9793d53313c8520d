#include "designs/design_context.h"

void DesignContext::pace() const
{
    if (!options.skipPacing) {
        const double delay = s.delaytimeadjusted.toDouble();
        for (double j = 1; j <= delay && s.doingdesign; ++j)
            yield();
    }
    yield();
}
