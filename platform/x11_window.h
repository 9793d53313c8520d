#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>
#include <optional>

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
