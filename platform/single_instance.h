#pragma once
#include <QObject>
#include <QString>

class QSocketNotifier;

// One program, one window: the first copy a user starts in a desktop session
// holds a lock for as long as it runs and listens on a local socket beside
// it; a copy started while it runs asks it, over that socket, to bring its
// window to the front, and ends. Both live in the user's runtime folder
// ($XDG_RUNTIME_DIR, or a folder of the user's own under /tmp), named after
// the display, so another session of the same user has a program of its own.
//
// The lock, not the socket file, tells whether a copy runs: the system
// lets go of it when a copy ends in any way (even killed), so a socket left
// behind by a crash never stops the next start. Where nothing can be locked
// or reached, the program runs as it always did, one more window.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        First,   // this is the one copy; frontRequested comes when another starts
        Asked,   // another copy runs and has been asked to come to the front: end now
        Alongside // no way to tell (no runtime folder, nothing to reach): run as well
    };

    // Decides before the toolkit starts, so that a copy that is not needed
    // ends at once without connecting to the display. `session` names the
    // desktop session (the display).
    explicit SingleInstance(const QString &session);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    Role role() const { return m_role; }
    // Why this copy runs alongside another, for the log; "" otherwise.
    const QString &why() const { return m_why; }

    // The first copy: starts answering once the event loop runs.
    void listen();

    // The session's name from the environment: the X display, else the
    // Wayland one.
    static QString sessionFromEnvironment();

signals:
    // Another copy was started: the window should come to the front.
    void frontRequested();

private:
    Role m_role = Role::Alongside;
    QString m_why;
    int m_lockFd = -1;
    int m_listenFd = -1;
    QByteArray m_socketPath;
    QSocketNotifier *m_notifier = nullptr;
};
