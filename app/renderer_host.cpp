#include "app/renderer_host.h"

#include "platform/form_window.h"
#include "platform/services.h"

RendererHost rendererHostFor(Services &services, FormWindow &window)
{
    RendererHost host;
    host.doEvents = services.doEvents;
    host.waitForEvents = services.waitForEvents;
    host.waitAtMost = services.waitAtMost;
    host.workSeconds = services.workSeconds;
    host.present = [&window] { window.presentDrawn(); };
    return host;
}
