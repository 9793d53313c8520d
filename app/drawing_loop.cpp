#include "app/drawing_loop.h"

#include "designs/renderer.h"
#include "platform/wake_ups.h"

#include <QElapsedTimer>
#include <cmath>

DrawingLoop::DrawingLoop(Renderer &renderer, WakeUps &wakeUps, QObject *parent)
    : QObject(parent), m_renderer(renderer), m_wakeUp(wakeUps.make([this] { resumeDrawing(); })),
      m_turnNanoseconds(qint64(wakeUps.turnSeconds() * 1e9))
{
}

DrawingLoop::~DrawingLoop() = default;

void DrawingLoop::start()
{
    m_renderer.start();
    m_asleep = false;
    m_wakeUp->start(0);
}

void DrawingLoop::startNow()
{
    m_wakeUp->stop();
    m_renderer.start();
    resumeDrawing();
}

void DrawingLoop::wake()
{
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
    // The turn is measured on the computer's steady clock: it says when the
    // event loop is owed a turn, not when the design goes on.
    QElapsedTimer turn;
    turn.start();
    double wait = m_renderer.resume();
    while (wait == 0 && turn.nsecsElapsed() < m_turnNanoseconds)
        wait = m_renderer.resume();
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
