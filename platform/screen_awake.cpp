#include "platform/screen_awake.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
} // namespace

void DbusScreenAwake::watchingStarted()
{
    m_wanted = true;
    catchUp();
}

void DbusScreenAwake::watchingStopped()
{
    m_wanted = false;
    catchUp();
}

void DbusScreenAwake::catchUp()
{
    // An answer on its way decides what comes next: it arrives here again.
    if (m_asking || (!m_wanted && !m_cookie))
        return;
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    if (!m_bus->isConnected())
        return;
    if (m_wanted && !m_cookie) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
        call << QStringLiteral("Quillmere") << QCoreApplication::translate("ScreenAwake", "Designs are being watched");
        m_asking = true;
        auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            m_asking = false;
            const QDBusPendingReply<uint> reply = *w;
            // No such service (or an error): the screen simply is not kept
            // awake, and no later start asks again in vain.
            if (reply.isError()) {
                m_bus = QDBusConnection(QString());
                return;
            }
            m_cookie = reply.value();
            catchUp();
        });
    } else if (!m_wanted && m_cookie) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
        call << *m_cookie;
        m_cookie.reset();
        m_bus->send(call);
    }
}
