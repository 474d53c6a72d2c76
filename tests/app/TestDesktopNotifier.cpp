#include "PrivateBus.h"
#include "TestMain.h"
#include "app/DbusNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

using namespace hourbloom;

namespace {

// A notification service of the test's own: it keeps the actions each
// notification offered and gives out ids from 7 on.
class FakeNotifications final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<QStringList> offered;

public Q_SLOTS:
    uint Notify(const QString&, uint, const QString&, const QString&, const QString&,
                const QStringList& actions, const QVariantMap&, int)
    {
        offered.append(actions);
        return 7 + uint(offered.size() - 1);
    }
};

void sendSignal(const QDBusConnection& from, const QString& name, const QVariantList& arguments)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                   QStringLiteral("org.freedesktop.Notifications"), name);
    signal.setArguments(arguments);
    QVERIFY(from.send(signal));
}

} // namespace

class TestDesktopNotifier final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a notification service (here: no session bus at all) nothing
    // breaks and the log says so once.
    void withoutAServiceItLogsOnce()
    {
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg) {
                    logged.append(text);
                }
            });
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        DbusNotifier notifier;
        notifier.notify(QStringLiteral("番茄钟结束"), QStringLiteral("休息一下吧。"));
        notifier.notify(QStringLiteral("休息结束"), QStringLiteral("准备开始下一个番茄钟吧。"));
        QTRY_VERIFY(!logged.isEmpty());
        QTest::qWait(200); // an answer that comes later is not logged again
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains(QStringLiteral("notifications are not shown")),
                 qPrintable(logged.first()));
    }

    // A notification's action runs once, when the service says it was chosen;
    // the same words from anyone else on the bus do nothing.
    void anActionRunsWhenTheServiceSaysSo()
    {
        PrivateBus bus;
        if (bus.address.isEmpty()) {
            QSKIP("dbus-daemon could not be started");
        }
        QDBusConnection service =
            QDBusConnection::connectToBus(bus.address, QStringLiteral("service"));
        QDBusConnection intruder =
            QDBusConnection::connectToBus(bus.address, QStringLiteral("intruder"));
        FakeNotifications fake;
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));

        DbusNotifier notifier(QDBusConnection::connectToBus(bus.address, QStringLiteral("client")));
        int ticks = 0;
        notifier.notifyWithAction(QStringLiteral("番茄钟结束"), QStringLiteral("休息一下吧。"),
                                  QStringLiteral("给「写周报」打勾"), [&ticks] { ++ticks; });
        notifier.notify(QStringLiteral("休息结束"), QStringLiteral("准备开始下一个番茄钟吧。"));
        QTRY_COMPARE(fake.offered.size(), 2);
        QCOMPARE(fake.offered[0],
                 (QStringList{QStringLiteral("offer"), QStringLiteral("给「写周报」打勾")}));
        QCOMPARE(fake.offered[1], QStringList());

        // Someone else on the bus claims the action was chosen: nothing runs.
        sendSignal(intruder, QStringLiteral("ActionInvoked"), {uint(7), QStringLiteral("offer")});
        // The plain notification has no action to run.
        sendSignal(service, QStringLiteral("ActionInvoked"), {uint(8), QStringLiteral("offer")});
        QTest::qWait(200);
        QCOMPARE(ticks, 0);

        sendSignal(service, QStringLiteral("ActionInvoked"), {uint(7), QStringLiteral("offer")});
        QTRY_COMPARE(ticks, 1);
        // Told twice, it still ticks once.
        sendSignal(service, QStringLiteral("ActionInvoked"), {uint(7), QStringLiteral("offer")});
        QTest::qWait(200);
        QCOMPARE(ticks, 1);
    }
};

int main(int argc, char** argv)
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hourbloom-test-bus");
    QCoreApplication app(argc, argv);
    TestDesktopNotifier test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestDesktopNotifier.moc"
