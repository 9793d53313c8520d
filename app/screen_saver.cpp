#include "app/screen_saver.h"

#include "files/design_file.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/services.h"
#include "platform/x11_window.h"

#include <QWindow>

namespace {
// How often the daemon's window is looked at for a new size: it seldom
// changes, and a look costs next to nothing.
constexpr int kFollowMilliseconds = 1000;
// Designs change this often, as in the program's own screen-saver mode.
constexpr double kSecondsPerDesign = 90;
} // namespace

ScreenSaverWindow::ScreenSaverWindow(Services &services, QWindow *host, unsigned long hostId)
    : FormWindow(nullptr, Qt::FramelessWindowHint), m_services(services), m_host(host), m_hostId(hostId)
{
    setObjectName(QStringLiteral("ScreenSaver"));
    setBackColor(Rgb{0, 0, 0});
    setFrameClock(services.clock);
    RendererHost rendererHost;
    rendererHost.doEvents = services.doEvents;
    rendererHost.waitForEvents = services.waitForEvents;
    rendererHost.waitAtMost = services.waitAtMost;
    rendererHost.onEntry = [this] { setCursor(Qt::BlankCursor); };
    m_renderer = std::make_unique<Renderer>(design, surface(), services.random, services.clock,
                                            std::move(rendererHost));
    if (m_host) {
        winId(); // a native window, to be put inside the daemon's
        windowHandle()->setParent(m_host);
        followHost();
        connect(&m_follow, &QTimer::timeout, this, [this] { followHost(); });
        m_follow.start(kFollowMilliseconds);
    }
}

ScreenSaverWindow::~ScreenSaverWindow() = default;

void ScreenSaverWindow::followHost()
{
    const std::optional<QSize> pixels = x11WindowSize(m_hostId);
    if (!pixels)
        return;
    const QSize size = (QSizeF(*pixels) / devicePixelRatioF()).toSize();
    if (!size.isEmpty() && size != this->size())
        setGeometry(QRect(QPoint(0, 0), size));
}

void ScreenSaverWindow::run()
{
    show();
    m_services.random.randomize(m_services.clock.timer());

    // The speed test, as at the program's start: the test design for half a
    // second. Without the design there is no speed rule, and no message
    // either, since nobody is there to read it.
    design.testingMachineSpeed = true;
    clearForLoad(design);
    const std::string name = LoadName(design, m_services.programFolder.toStdString(), std::string(), false);
    if (loadDesignWithSecondTry(design, name).ok()) {
        design.starttime = m_services.clock.now();
        m_renderer->dographics();
    }
    design.testingMachineSpeed = false;

    design.autocycle = true;
    design.timeperdesign = kSecondsPerDesign;
    while (!m_services.ender.ended()) {
        design.fileloaded = false;
        m_renderer->dographics();
    }
}
