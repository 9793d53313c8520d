/*
 * Runs the renderer in turns from the event loop, through one wake-up that calls resumeDrawing.
 * Each turn returns the wait before the next: negative means the drawing has ended, infinite means
 * sleep until wake().
 */
#include "app/drawing_loop.h"

#include "designs/renderer.h"
#include "platform/wake_ups.h"

#include <cmath>

DrawingLoop::DrawingLoop(Renderer &renderer, WakeUps &wakeUps, QObject *parent)
    : QObject(parent), m_renderer(renderer), m_wakeUp(wakeUps.make([this] { resumeDrawing(); }))
{
    // The event loop is owed a turn this often while a design draws flat out.
    m_renderer.setTurnSeconds(wakeUps.turnSeconds());
}

DrawingLoop::~DrawingLoop() = default;

void DrawingLoop::start(const DesignRequest &request)
{
    m_renderer.start(request);
    m_asleep = false;
    m_wakeUp->start(0);
}

void DrawingLoop::startNow(const DesignRequest &request)
{
    // A wake-up left from the previous drawing would otherwise give the new one an extra turn.
    m_wakeUp->stop();
    m_renderer.start(request);
    resumeDrawing();
}

void DrawingLoop::wake()
{
    // With no drawing started, a key or mouse move schedules nothing.
    if (m_renderer.isStarted()) {
        m_asleep = false;
        m_wakeUp->start(0);
    }
}

void DrawingLoop::stop()
{
    m_wakeUp->stop();
    m_asleep = false;
    m_renderer.stop();
}

bool DrawingLoop::isDrawing() const { return m_renderer.isStarted(); }

void DrawingLoop::resumeDrawing()
{
    m_asleep = false;
    const double wait = m_renderer.resume();
    if (wait < 0) {
        emit finished();
        return;
    }
    if (std::isinf(wait)) {
        m_asleep = true; // until wake()
        return;
    }
    m_wakeUp->start(wait);
}
