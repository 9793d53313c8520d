#include "app/renderer_host.h"

#include "platform/services.h"

RendererHost rendererHostFor(Services &services)
{
    RendererHost host;
    host.doEvents = services.doEvents;
    host.waitForEvents = services.waitForEvents;
    host.waitAtMost = services.waitAtMost;
    host.workSeconds = services.workSeconds;
    return host;
}
