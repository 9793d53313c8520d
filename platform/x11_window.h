#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>
#include <optional>

// Before the application is made: the windows' pixels go to the X server in
// the requests themselves rather than through shared memory. Qt's shared
// memory makes it wait, before it paints again where it last sent pixels,
// until the server has read them: a round trip, and two more wake-ups of the
// program, at every repaint of the same place. A question's blinking cursor
// is just that, twice a second: the program woke six times a second at a
// question instead of twice. A choice already made in the environment
// (QT_XCB_NO_MITSHM) stays as it is.
void sendWindowPixelsInRequests();

// The size, in device pixels, of a window of the X server the program is
// shown on, found by its id; nothing when there is no such window or the
// program does not run on X. Qt knows nothing of the size of a window it did
// not make, so the server is asked.
std::optional<QSize> x11WindowSize(unsigned long windowId);

// Watches a window that another program made (a screen-saver daemon's) and
// says when the X server destroys it or changes its size. The server tells
// at once (DestroyNotify, ConfigureNotify); a look at the window every half
// second catches what the events might miss.
class X11WindowWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit X11WindowWatch(unsigned long windowId, QObject *parent = nullptr);
    ~X11WindowWatch() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void gone();
    void resized(QSize devicePixels);

private:
    void look();
    unsigned long m_window;
    std::optional<QSize> m_size;
    bool m_gone = false;
    int m_timer = 0;

protected:
    void timerEvent(QTimerEvent *) override { look(); }
};
