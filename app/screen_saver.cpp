#include "app/screen_saver.h"

#include "app/drawing_loop.h"
#include "app/renderer_host.h"
#include "files/design_file.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "platform/x11_window.h"

#include <QWindow>

namespace {
// Designs change this often, as in the program's own screen-saver mode.
constexpr double kSecondsPerDesign = 90;
} // namespace

ScreenSaverWindow::ScreenSaverWindow(Services &services, QWindow *host, unsigned long hostId)
    : FormWindow(nullptr, Qt::FramelessWindowHint), m_services(services), m_host(host), m_hostId(hostId)
{
    setObjectName(QStringLiteral("ScreenSaver"));
    setBackColor(Rgb{0, 0, 0});
    setFrameClock(services.clock);
    RendererHost rendererHost = rendererHostFor(services, *this);
    rendererHost.onEntry = [this] { setCursor(Qt::BlankCursor); };
    m_renderer = std::make_unique<Renderer>(design, surface(), services.random, services.clock,
                                            std::move(rendererHost));
    m_drawing = new DrawingLoop(*m_renderer, services.wakeUps, this);
    if (m_host) {
        winId(); // a native window, to be put inside the daemon's
        windowHandle()->setParent(m_host);
        m_watch = new X11WindowWatch(hostId, this);
        // Without its window the module has nothing to draw in: end, as the
        // daemon's SIGTERM would.
        connect(m_watch, &X11WindowWatch::gone, this, [this] { m_services.ender.end(); });
        connect(m_watch, &X11WindowWatch::resized, this, [this](QSize pixels) { followHost(pixels); });
        if (const std::optional<QSize> pixels = x11WindowSize(m_hostId))
            followHost(*pixels);
    }
}

ScreenSaverWindow::~ScreenSaverWindow() = default;

void ScreenSaverWindow::followHost(QSize devicePixels)
{
    const QSize size = (QSizeF(devicePixels) / devicePixelRatioF()).toSize();
    if (size.isEmpty() || size == this->size())
        return;
    setGeometry(QRect(QPoint(0, 0), size));
    // The design's centres come from the window's size when it starts: the
    // same design starts again, around the new centre.
    if (m_drawing->isDrawing() && !m_renderer->testingMachineSpeed())
        m_drawing->start(m_renderer->again());
}

void ScreenSaverWindow::run()
{
    show();
    m_services.random.randomize(m_services.clock.timer());

    // The speed test, as at the program's start: the test design for half a
    // second, drawn off the screen (flat out it would flash, and held back
    // it would not be counted). Without the design there is no speed rule,
    // and no message either, since nobody is there to read it.
    connect(m_drawing, &DrawingLoop::finished, this, &ScreenSaverWindow::cycleDesigns);
    setDrawingShown(false);
    clearForLoad(design);
    const std::string name = speedTestDesignName(m_services.programFolder.toStdString());
    if (!loadDesignWithSecondTry(design, name).ok()) {
        cycleDesigns();
        return;
    }
    design.starttime = m_services.clock.now();
    m_drawing->start(DesignRequest::speedTest());
}

void ScreenSaverWindow::stopDrawing() { m_drawing->stop(); }

void ScreenSaverWindow::cycleDesigns()
{
    setDrawingShown(true);
    // Auto-cycling draws one design after another; should it ever end, it
    // begins again.
    if (!m_services.ender.ended())
        m_drawing->start(DesignRequest::random().cycling(kSecondsPerDesign));
}
