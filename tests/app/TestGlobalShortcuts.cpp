// Keys pressed anywhere on the desktop, through a global shortcuts portal of
// the test's own on a private bus: what is asked for, what is heard, and what
// is not.
#include "FakeShortcutsPortal.h"
#include "PrivateBus.h"
#include "TestMain.h"
#include "app/GlobalShortcuts.h"

#include <QDBusConnectionInterface>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace hourbloom;

Q_DECLARE_METATYPE(GlobalShortcuts::State)

namespace {

const QList<PortalShortcut> timerKeys{
    {QStringLiteral("start-or-squash"),
     {{QStringLiteral("description"), QStringLiteral("开始或结束番茄钟")},
      {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+space")}}},
    {QStringLiteral("stop"), {{QStringLiteral("description"), QStringLiteral("停止计时")}}},
};

} // namespace

class TestGlobalShortcuts final : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    int m_run = 0;

    // Each case gets fresh connections, so no listener outlives its case.
    QDBusConnection connection(const QString& who)
    {
        return QDBusConnection::connectToBus(m_bus.address,
                                             QStringLiteral("%1-%2").arg(who).arg(m_run));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (m_bus.address.isEmpty()) {
            QSKIP("dbus-daemon could not be started");
        }
    }

    void init() { ++m_run; }

    // Granted, the keys act; only the portal's own presses for this session
    // and ids asked for are heard.
    void grantedKeysAct()
    {
        QDBusConnection portalBus = connection(QStringLiteral("portal"));
        FakeShortcutsPortal portal(portalBus);
        QVERIFY(portal.serve());
        GlobalShortcuts keys(connection(QStringLiteral("app")));
        QSignalSpy activated(&keys, &GlobalShortcuts::activated);
        keys.bind(timerKeys);
        QTRY_COMPARE(keys.state(), GlobalShortcuts::State::Bound);
        QCOMPARE(portal.bound.size(), 2);
        QCOMPARE(portal.bound.at(0).id, QStringLiteral("start-or-squash"));
        QCOMPARE(portal.bound.at(0).details.value(QStringLiteral("preferred_trigger")).toString(),
                 QStringLiteral("CTRL+space"));
        QCOMPARE(portal.bound.at(1).details.value(QStringLiteral("description")).toString(),
                 QStringLiteral("停止计时"));

        // Another program on the bus claiming to be the portal is not heard,
        // nor a press for another session or a key never asked for.
        FakeShortcutsPortal::press(connection(QStringLiteral("rogue")), portal.session,
                                   QStringLiteral("stop"));
        FakeShortcutsPortal::press(portalBus, QDBusObjectPath(QStringLiteral("/elsewhere")),
                                   QStringLiteral("stop"));
        portal.press(QStringLiteral("quit"));
        portal.press(QStringLiteral("stop"));
        QTRY_COMPARE(activated.size(), 1);
        QTest::qWait(100);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("stop"));
        portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // Without the keys the window's own stay, the log says so once, and no
    // press is acted on.
    void keysNotGranted_data()
    {
        QTest::addColumn<bool>("served");
        QTest::addColumn<uint>("answer");
        QTest::addColumn<GlobalShortcuts::State>("state");
        QTest::addColumn<QString>("said");
        QTest::newRow("no portal") << false << 0u << GlobalShortcuts::State::Absent
                                   << "No global shortcuts from the desktop";
        QTest::newRow("the user declines") << true << 1u << GlobalShortcuts::State::Refused
                                           << "Global shortcuts not bound: the user declined them";
        QTest::newRow("the desktop fails")
            << true << 2u << GlobalShortcuts::State::Refused
            << "Global shortcuts not bound: the desktop declined them";
    }
    void keysNotGranted()
    {
        QFETCH(bool, served);
        QFETCH(uint, answer);
        QFETCH(GlobalShortcuts::State, state);
        QFETCH(QString, said);
        QDBusConnection portalBus = connection(QStringLiteral("portal"));
        FakeShortcutsPortal portal(portalBus);
        portal.answer = answer;
        if (served) {
            QVERIFY(portal.serve());
        }
        GlobalShortcuts keys(connection(QStringLiteral("app")));
        QSignalSpy activated(&keys, &GlobalShortcuts::activated);
        QSignalSpy changed(&keys, &GlobalShortcuts::stateChanged);
        QTest::ignoreMessage(served ? QtWarningMsg : QtInfoMsg,
                             QRegularExpression(QRegularExpression::escape(said)));
        keys.bind(timerKeys);
        QTRY_COMPARE(keys.state(), state);
        if (served) {
            QVERIFY(portal.bound.isEmpty());
            portal.press(QStringLiteral("stop"));
            QTest::qWait(100);
        }
        QCOMPARE(activated.size(), 0);
        // Binding, then the end: the log line above came once.
        QCOMPARE(changed.size(), 2);
        portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    void triggersAreSpelledForTheDesktop_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("ctrl space") << (Qt::CTRL | Qt::Key_Space) << "CTRL+space";
        QTest::newRow("ctrl b") << (Qt::CTRL | Qt::Key_B) << "CTRL+b";
        QTest::newRow("ctrl period") << (Qt::CTRL | Qt::Key_Period) << "CTRL+period";
        QTest::newRow("ctrl shift n") << (Qt::CTRL | Qt::SHIFT | Qt::Key_N) << "CTRL+SHIFT+n";
        QTest::newRow("alt digit") << (Qt::ALT | Qt::Key_4) << "ALT+4";
        QTest::newRow("no name for it") << (Qt::CTRL | Qt::Key_F13) << "";
    }
    void triggersAreSpelledForTheDesktop()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(QString, trigger);
        QCOMPARE(GlobalShortcuts::triggerText(keys), trigger);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestGlobalShortcuts)
#include "TestGlobalShortcuts.moc"
