#include "platform/screen_awake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The desktop's screen saver as the program sees it on the session bus: it
// hands out cookies and records what it was asked. It has a bus connection
// of its own, so the calls really travel through the bus.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
    QStringList apps;
    uint nextCookie = 41;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        apps << application + QLatin1Char('/') + reason;
        calls << QStringLiteral("Inhibit:%1").arg(++nextCookie);
        return nextCookie;
    }
    void UnInhibit(uint cookie) { calls << QStringLiteral("UnInhibit:%1").arg(cookie); }
};

class ScreenAwakeOnBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only ever on a bus of the test's own (dbus-run-session): never
        // stand in for a real desktop's screen saver.
        if (!m_service.isConnected())
            GTEST_SKIP() << "no session bus: run under dbus-run-session";
        if (!m_service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &fake,
                                      QDBusConnection::ExportAllSlots)
            || !m_service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")))
            GTEST_SKIP() << "the bus has a screen saver already: not a private bus";
    }
    void TearDown() override
    {
        m_service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        m_service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screen-saver"));
    }

    // Waits, running events, until the fake has had `count` calls (or 5 s).
    bool callsArrive(int count)
    {
        return QTest::qWaitFor([&] { return fake.calls.size() >= count; }, 5000);
    }

    FakeScreenSaver fake;

private:
    QDBusConnection m_service =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-screen-saver"));
};

} // namespace

TEST_F(ScreenAwakeOnBus, WatchingInhibitsTheScreenSaverAndStoppingReleasesThatCookie)
{
    DbusScreenAwake awake;
    awake.watchingStarted();
    awake.watchingStarted(); // said again: still one inhibition
    ASSERT_TRUE(callsArrive(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return awake.holdsInhibition(); }, 5000));
    awake.watchingStopped();
    awake.watchingStopped();
    ASSERT_TRUE(callsArrive(2));
    EXPECT_EQ(fake.calls, QStringList({"Inhibit:42", "UnInhibit:42"}));
    EXPECT_EQ(fake.apps, QStringList({"Quillmere/Designs are being watched"}));
    EXPECT_FALSE(awake.holdsInhibition());

    // Watching again asks again, for a new cookie.
    awake.watchingStarted();
    awake.watchingStopped(); // before the answer: released as soon as it comes
    ASSERT_TRUE(callsArrive(4));
    EXPECT_EQ(fake.calls, QStringList({"Inhibit:42", "UnInhibit:42", "Inhibit:43", "UnInhibit:43"}));
    EXPECT_FALSE(awake.holdsInhibition());
}

TEST(ScreenAwake, WithoutABusOrAScreenSaverNothingHappens)
{
    // A connection that never connected: no session bus at all.
    DbusScreenAwake noBus{QDBusConnection(QStringLiteral("no-such-connection"))};
    noBus.watchingStarted();
    noBus.watchingStopped();
    EXPECT_FALSE(noBus.holdsInhibition());

    // A bus with nobody answering for the screen saver: the error answer is
    // taken quietly. Only on a bus of the test's own, where nobody does.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus: run under dbus-run-session";
    if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.ScreenSaver")))
        GTEST_SKIP() << "the bus has a screen saver already: not a private bus";
    DbusScreenAwake nobody(bus);
    nobody.watchingStarted();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !nobody.asking(); }, 30000));
    EXPECT_FALSE(nobody.holdsInhibition());
    nobody.watchingStopped();
}

#include "screen_awake_test.moc"
