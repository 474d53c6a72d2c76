// What the desktop says of the person at it, from a screensaver and a login
// manager of the test's own on a private bus, reaching the away watch.
#include "ContextFixture.h"
#include "PrivateBus.h"
#include "TestMain.h"
#include "app/SessionIdle.h"
#include "core/shell/AwayWatch.h"
#include "core/timer/TimerEngine.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>

using namespace hourbloom;

namespace {

const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");

class FakeScreenSaver final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // The last input, on the test's clock.
    const ManualClock* clock = nullptr;
    qint64 lastInputMs = 0;
    int asked = 0;

public Q_SLOTS:
    uint GetSessionIdleTime()
    {
        ++asked;
        return uint(clock ? clock->steadyMs() - lastInputMs : 0);
    }
};

class FakeLoginManager final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public Q_SLOTS:
    QDBusObjectPath GetSession(const QString& id)
    {
        return QDBusObjectPath(id == u"auto" ? sessionPath : QStringLiteral("/none"));
    }
};

class FakeLoginSession final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint MEMBER lockedHint)

public:
    bool lockedHint = false;
};

void tell(QDBusConnection from, const QString& path, const QString& interface, const QString& name,
          const QVariantList& arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    QVERIFY(from.send(signal));
}

void tellSession(QDBusConnection from, const QVariantMap& changed)
{
    tell(from, sessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
         QStringLiteral("PropertiesChanged"),
         {QStringLiteral("org.freedesktop.login1.Session"), changed, QStringList()});
}

} // namespace

class TestSessionIdle final : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    int m_run = 0;

    QDBusConnection connection(const QString& who) const
    {
        return QDBusConnection::connectToBus(m_bus.address,
                                             QStringLiteral("%1-%2").arg(who).arg(m_run));
    }

    // The desktop's services on one connection, as their owners.
    struct Desktop
    {
        QDBusConnection bus;
        FakeScreenSaver screenSaver;
        FakeLoginManager manager;
        FakeLoginSession session;

        explicit Desktop(const QDBusConnection& connection, bool lockedAtStart = false)
            : bus(connection)
        {
            session.lockedHint = lockedAtStart;
            QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
            QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.login1")));
            QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &screenSaver,
                                       QDBusConnection::ExportAllSlots));
            QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &manager,
                                       QDBusConnection::ExportAllSlots));
            QVERIFY(
                bus.registerObject(sessionPath, &session, QDBusConnection::ExportAllProperties));
        }
        ~Desktop()
        {
            bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
            bus.unregisterService(QStringLiteral("org.freedesktop.login1"));
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        if (m_bus.address.isEmpty()) {
            QSKIP("dbus-daemon could not be started");
        }
    }

    void init() { ++m_run; }

    // The screensaver's lock and logind's, and a session locked before the
    // start, all hold the noise and count as time away; a program that only
    // claims to be logind is not heard.
    void locksAreHeard()
    {
        ContextFixture f;
        Desktop desktop(connection(QStringLiteral("desktop")), true);
        AwayWatch& watch = f.context->awayWatch();
        const QDBusConnection app = connection(QStringLiteral("app"));
        SessionIdle idle(watch, app, app, 60'000);
        idle.start();
        QTRY_VERIFY(watch.screenLocked());
        tellSession(desktop.bus, {{QStringLiteral("LockedHint"), false}});
        QTRY_VERIFY(!watch.screenLocked());

        QSignalSpy returned(&watch, &AwayWatch::returned);
        f.context->timer().startWorking();
        tell(desktop.bus, QStringLiteral("/org/freedesktop/ScreenSaver"),
             QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"),
             {true});
        QTRY_VERIFY(watch.screenLocked());
        QVERIFY(f.audio->take().endsWith(QStringLiteral("stop")));
        f.clock->advanceMs(6 * 60'000);
        // Both must end before the person is back.
        tellSession(desktop.bus, {{QStringLiteral("LockedHint"), true}});
        tell(desktop.bus, QStringLiteral("/org/freedesktop/ScreenSaver"),
             QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"),
             {false});
        tellSession(connection(QStringLiteral("rogue")), {{QStringLiteral("LockedHint"), false}});
        QTest::qWait(200);
        QVERIFY(watch.screenLocked());
        tellSession(desktop.bus, {{QStringLiteral("LockedHint"), false}});
        QTRY_COMPARE(returned.size(), 1);
        QCOMPARE(returned.first().first().toLongLong(), 6);
        QVERIFY(!watch.screenLocked());
    }

    // The idle time is asked only while a work period runs; logind's idle
    // hint, with the time it began, counts the same.
    void idleTimeIsAskedDuringWork()
    {
        ContextFixture f;
        Desktop desktop(connection(QStringLiteral("desktop")));
        AwayWatch& watch = f.context->awayWatch();
        const QDBusConnection app = connection(QStringLiteral("app"));
        SessionIdle idle(watch, app, app, 1000);
        idle.start();
        QSignalSpy returned(&watch, &AwayWatch::returned);
        QTest::qWait(1500);
        QCOMPARE(desktop.screenSaver.asked, 0);

        // Away from a minute into the period until eight minutes in.
        desktop.screenSaver.clock = f.clock;
        const qint64 start = f.clock->steadyMs();
        f.context->timer().startWorking();
        desktop.screenSaver.lastInputMs = start + 60'000;
        f.clock->advanceMs(8 * 60'000);
        const int asked = desktop.screenSaver.asked;
        QTRY_VERIFY(desktop.screenSaver.asked > asked);
        desktop.screenSaver.lastInputMs = f.clock->steadyMs();
        QTRY_COMPARE(returned.size(), 1);
        QCOMPARE(returned.first().first().toLongLong(), 7);

        // logind says idle a minute later, not since when, and active nine after.
        f.clock->advanceMs(60'000);
        tellSession(desktop.bus, {{QStringLiteral("IdleHint"), true}});
        QTest::qWait(100);
        f.clock->advanceMs(9 * 60'000);
        desktop.screenSaver.lastInputMs = f.clock->steadyMs();
        tellSession(desktop.bus, {{QStringLiteral("IdleHint"), false}});
        QTRY_COMPARE(returned.size(), 2);
        QCOMPARE(returned.last().first().toLongLong(), 10);

        f.context->timer().cancelTimer();
        QTest::qWait(100);
        const int askedInWork = desktop.screenSaver.asked;
        QTest::qWait(1500);
        QCOMPARE(desktop.screenSaver.asked, askedInWork);
    }

    // A desktop with none of these services: nothing is told, nothing fails,
    // and the idle time is not asked again after the first miss.
    void aDesktopWithoutThem()
    {
        ContextFixture f;
        AwayWatch& watch = f.context->awayWatch();
        const QDBusConnection app = connection(QStringLiteral("app"));
        SessionIdle idle(watch, app, app, 1000);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("No login session")));
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("tells no idle time")));
        idle.start();
        f.context->timer().startWorking();
        QTest::qWait(2500);
        QVERIFY(!watch.screenLocked());
        QVERIFY(!watch.away());
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestSessionIdle)
#include "TestSessionIdle.moc"
