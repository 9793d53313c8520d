#include "app/renderer_host.h"

#include "platform/form_window.h"
#include "platform/services.h"

RendererHost rendererHostFor(std::function<double()> workSeconds, FormWindow &window)
{
    // The drawing is driven by the window's DrawingLoop, so its yields and
    // waits go back to the event loop: the host gives only the processor
    // time and the repaint.
    RendererHost host;
    host.workSeconds = std::move(workSeconds);
    host.present = [&window] { window.presentDrawn(); };
    host.drawingReachesScreen = [&window] { return window.drawingShown(); };
    return host;
}

RendererHost rendererHostFor(Services &services, FormWindow &window)
{
    return rendererHostFor(services.workSeconds, window);
}
