#pragma once
#include <QDBusConnection>
#include <QObject>
#include <optional>

// Keeps the display from blanking or locking while someone watches designs:
// the windows say when watching starts and stops, and the desktop is asked
// accordingly. Tests put in their own.
class ScreenAwake
{
public:
    virtual ~ScreenAwake() = default;
    // Both may be said any number of times; only a change reaches the desktop.
    virtual void watchingStarted() = 0;
    virtual void watchingStopped() = 0;
};

// Asks the desktop's screen saver over the session bus
// (org.freedesktop.ScreenSaver: Inhibit, then UnInhibit with its cookie),
// which GNOME, KDE, Xfce and the portals all answer. The calls never wait for
// their answers, so a slow or missing service does not stop the designs.
// Without a session bus, or without the service, nothing happens. The
// desktop also ends the inhibition when the program's bus connection closes.
class DbusScreenAwake final : public QObject, public ScreenAwake
{
    Q_OBJECT
public:
    // The session bus, connected when watching first starts (not at the
    // program's start, which it would only slow down).
    DbusScreenAwake() = default;
    explicit DbusScreenAwake(const QDBusConnection &bus) : m_bus(bus) {}

    void watchingStarted() override;
    void watchingStopped() override;

    // True from the desktop's answer to Inhibit until UnInhibit is sent.
    bool holdsInhibition() const { return m_cookie.has_value(); }
    // An Inhibit is on its way and its answer has not come.
    bool asking() const { return m_asking; }

private:
    // Brings the desktop's state to the one wanted, one call at a time.
    void catchUp();

    std::optional<QDBusConnection> m_bus;
    bool m_wanted = false;
    bool m_asking = false; // an Inhibit sent, its answer not yet here
    std::optional<uint> m_cookie;
};
