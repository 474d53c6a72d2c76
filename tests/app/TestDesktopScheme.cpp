// The desktop's preferred look, asked of its settings portal on a private
// session bus: the answer reaches the window's thread when it is in, and only
// while the window it was asked for lives.
#include "PrivateBus.h"
#include "TestMain.h"
#include "app/DesktopSchemeProbe.h"
#include "core/common/Clock.h"
#include "core/store/JsonStorage.h"
#include "core/store/KeyValueStore.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

using namespace hourbloom;

namespace {

// A settings portal of the test's own; it answers from a thread of its own,
// so a test may wait for the probe on the main thread.
class FakePortal final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    std::atomic<uint> scheme = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString& space, const QString& key)
    {
        if (space != QStringLiteral("org.freedesktop.appearance") ||
            key != QStringLiteral("color-scheme")) {
            return {};
        }
        // Wrapped twice, as the portal's first version does.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(uint(scheme))));
    }
};

} // namespace

class TestDesktopScheme final : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    QThread m_portalThread;
    FakePortal m_portal;

private Q_SLOTS:
    void initTestCase()
    {
        if (m_bus.address.isEmpty()) {
            QSKIP("dbus-daemon could not be started");
        }
        // The probe asks the session bus, which is this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address.toUtf8());
        QDBusConnection service =
            QDBusConnection::connectToBus(m_bus.address, QStringLiteral("portal"));
        m_portal.moveToThread(&m_portalThread);
        m_portalThread.start();
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &m_portal,
                                       QDBusConnection::ExportAllSlots));
    }

    void cleanupTestCase()
    {
        m_portalThread.quit();
        m_portalThread.wait();
    }

    void theAnswerReachesTheWindowsThread_data()
    {
        QTest::addColumn<uint>("scheme");
        QTest::addColumn<QVariant>("dark");
        QTest::newRow("dark") << 1u << QVariant(true);
        QTest::newRow("light") << 2u << QVariant(false);
        QTest::newRow("no preference") << 0u << QVariant();
    }
    void theAnswerReachesTheWindowsThread()
    {
        QFETCH(uint, scheme);
        m_portal.scheme = scheme;
        DesktopSchemeProbe probe;
        probe.start();
        QObject window;
        int answers = 0;
        std::optional<bool> heard;
        probe.whenAnswered(&window, [&](std::optional<bool> dark) {
            QCOMPARE(QThread::currentThread(), thread());
            heard = dark;
            ++answers;
        });
        QTRY_COMPARE(answers, 1);
        QFETCH(QVariant, dark);
        QCOMPARE(heard.has_value(), dark.isValid());
        if (heard) {
            QCOMPARE(*heard, dark.toBool());
        }
        // Told once.
        QCoreApplication::processEvents();
        QCOMPARE(answers, 1);
    }

    // Asked for after the answer came in: it is told all the same.
    void anAnswerAlreadyInIsTold()
    {
        m_portal.scheme = 1;
        DesktopSchemeProbe probe;
        probe.start();
        QCOMPARE(probe.prefersDark(), std::optional<bool>(true));
        QObject window;
        std::optional<bool> heard;
        probe.whenAnswered(&window, [&](std::optional<bool> dark) { heard = dark; });
        QTRY_COMPARE(heard, std::optional<bool>(true));
    }

    // A window painted in the light look the desktop last asked for learns
    // that it now prefers a dark one: the look is kept for the next start and
    // the window opens again in it.
    void theWindowFollowsANewLook()
    {
        m_portal.scheme = 1;
        QTemporaryDir home;
        QTemporaryDir runtime;
        const QString path = home.filePath(QStringLiteral("com.hourbloom.app/hourbloom.sqlite3"));
        const auto lastSeen = [&path]() -> QString {
            ManualClock clock;
            QString error;
            const auto store = KeyValueStore::open(path, clock, &error);
            const QJsonValue settings =
                store ? loadJson(*store, QStringLiteral("globalSettings"), {}) : QJsonValue();
            return settings.toObject().value(QStringLiteral("lastDesktopScheme")).toString();
        };
        {
            ManualClock clock;
            QString error;
            auto store = KeyValueStore::open(path, clock, &error);
            QVERIFY2(store, qPrintable(error));
            QVERIFY(saveJson(
                *store, QStringLiteral("globalSettings"),
                QJsonObject{{QStringLiteral("lastDesktopScheme"), QStringLiteral("light")}}));
        }
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("hourbloom.look=true"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(HOURBLOOM_BINARY), {});
        QVERIFY(app.waitForStarted());
        QString said;
        QTRY_VERIFY_WITH_TIMEOUT((said += QString::fromLocal8Bit(app.readAllStandardError()),
                                  said.contains(QStringLiteral("prefers a dark look"))),
                                 60'000);
        QTRY_COMPARE_WITH_TIMEOUT(lastSeen(), QStringLiteral("dark"), 30'000);
        // Opened again, it stays: the new look is the one the desktop wants.
        QTest::qWait(500);
        said += QString::fromLocal8Bit(app.readAllStandardError());
        QCOMPARE(said.count(QStringLiteral("prefers a dark look")), 1);
        QCOMPARE(app.state(), QProcess::Running);
        app.kill();
        app.waitForFinished();
    }

    // The window it was asked for is gone: nothing is called on it.
    void aWindowGoneHearsNothing()
    {
        m_portal.scheme = 2;
        DesktopSchemeProbe probe;
        probe.start();
        bool heard = false;
        {
            QObject window;
            probe.whenAnswered(&window, [&heard](std::optional<bool>) { heard = true; });
        }
        QCOMPARE(probe.prefersDark(), std::optional<bool>(false));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!heard);
    }
};

HOURBLOOM_TEST_MAIN(TestDesktopScheme, QCoreApplication)
#include "TestDesktopScheme.moc"
