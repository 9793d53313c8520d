#pragma once
#include <QObject>
#include <memory>

class Renderer;
struct DesignRequest;
class WakeUp;
class WakeUps;

// Drives a renderer's drawing from the program's one event loop: the drawing
// runs for one turn (to its next wait, or the first yield after the turn is
// over), and one wake-up brings it back when the wait is over. Keys, the
// mouse and paints are handled by the event loop between two resumptions,
// never inside the drawing. A wait without an end (a pause) leaves the
// drawing asleep until wake().
class DrawingLoop : public QObject
{
    Q_OBJECT
public:
    DrawingLoop(Renderer &renderer, WakeUps &wakeUps, QObject *parent = nullptr);
    ~DrawingLoop() override;

    // Begins drawing `request` anew, dropping a drawing under way; it first
    // runs once the event loop is back.
    void start(const DesignRequest &request);
    // The same, but the drawing runs its first turn before this returns, as
    // a design started from a key or a button always has: the window is the
    // design's (its controls hidden, the design under way) before the next
    // event is handled.
    void startNow(const DesignRequest &request);
    // Goes on at once with a drawing that waits (a pause has ended, a design
    // was asked to stop during a long delay).
    void wake();
    // Drops the drawing under way.
    void stop();
    bool isDrawing() const;
    // The drawing sleeps until wake(): it waits without an end (a pause).
    bool isAsleep() const { return isDrawing() && m_asleep; }

signals:
    // The drawing ran to its end (not sent for one dropped by start or stop).
    void finished();

private:
    void resumeDrawing();

    Renderer &m_renderer;
    std::unique_ptr<WakeUp> m_wakeUp;
    bool m_asleep = false;
};
