#pragma once
#include <QObject>
#include <QTimer>

class Renderer;

// Drives a renderer's drawing from the program's one event loop: the drawing
// runs to its next yield or wait, and one timer brings it back when the wait
// is over. Keys, the mouse and paints are handled by the event loop between
// two resumptions, never inside the drawing. A wait without an end (a
// pause) stops the timer until wake().
class DrawingLoop : public QObject
{
    Q_OBJECT
public:
    explicit DrawingLoop(Renderer &renderer, QObject *parent = nullptr);

    // Begins the renderer's drawing anew, dropping one under way; it first
    // runs once the event loop is back.
    void start();
    // Goes on at once with a drawing that waits (a pause has ended, a design
    // was asked to stop during a long delay).
    void wake();
    // Drops the drawing under way.
    void stop();
    bool isDrawing() const;

signals:
    // The drawing ran to its end (not sent for one dropped by start or stop).
    void finished();

private:
    void resumeDrawing();

    Renderer &m_renderer;
    QTimer m_timer;
};
