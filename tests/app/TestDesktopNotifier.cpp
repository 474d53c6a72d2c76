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
        DbusNotifier notifier;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("notifications are not shown")));
        notifier.notify(QStringLiteral("番茄钟结束"), QStringLiteral("休息一下吧。"));
        notifier.notify(QStringLiteral("休息结束"), QStringLiteral("准备开始下一个番茄钟吧。"));
        QTest::qWait(200); // an answer that comes later is not logged again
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
