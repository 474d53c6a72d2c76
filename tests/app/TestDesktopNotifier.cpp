#include "TestMain.h"
#include "app/DbusNotifier.h"

using namespace hourbloom;

// Without a notification service (here: no session bus at all) nothing
// breaks and the log says so once.
class TestDesktopNotifier final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
