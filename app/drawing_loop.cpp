#include "app/drawing_loop.h"

#include "designs/renderer.h"

#include <cmath>

namespace {
// A wait longer than this is woken early and decided again: nothing is lost,
// and the timer's interval stays in range.
constexpr double kLongestWaitSeconds = 3600;
} // namespace

DrawingLoop::DrawingLoop(Renderer &renderer, QObject *parent) : QObject(parent), m_renderer(renderer)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DrawingLoop::resumeDrawing);
}

void DrawingLoop::start()
{
    m_renderer.start();
    m_timer.start(0);
}

void DrawingLoop::wake()
{
    if (m_renderer.isStarted())
        m_timer.start(0);
}

void DrawingLoop::stop()
{
    m_timer.stop();
    m_renderer.stop();
}

bool DrawingLoop::isDrawing() const { return m_renderer.isStarted(); }

void DrawingLoop::resumeDrawing()
{
    const double wait = m_renderer.resume();
    if (wait < 0) {
        emit finished();
        return;
    }
    if (std::isinf(wait))
        return; // until wake()
    m_timer.start(int(std::ceil(std::min(wait, kLongestWaitSeconds) * 1000)));
}
