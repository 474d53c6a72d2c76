// The running window driven from outside: the command line and other programs
// over a session bus of the test's own.

#include "FakeShortcutsPortal.h"
#include "PrivateBus.h"
#include "TestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

namespace {

// The bus name, object path and timer interface used by the messages the tests build themselves.
// The path is the bus name with its dots as slashes.
const QString service = QStringLiteral("com.hourbloom.app");
const QString objectPath = QStringLiteral("/com/hourbloom/app");
const QString timer = QStringLiteral("com.hourbloom.Timer");

struct Ran
{
    // Stays -1 when run() gives up, so comparing it with 0, 1 or 3 fails instead of passing by
    // accident.
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// The test functions run in the order they are declared and share one bus, one data directory and
// one window, so the order matters. The "not running" tests come first; commandsDriveTheWindow
// then starts the window and leaves it idle for the key and bad-call tests.
// aFollowerHearsEachChange ends it, and otherDataRunsWithoutTheName starts it again. A new test
// that needs no window belongs before commandsDriveTheWindow, and one that leaves the timer
// running would break the idle checks after it.
class TestDesktopBus final : public QObject
{
    Q_OBJECT

private:
    // Declared first so that it is destroyed last: members go in reverse order, and the portal
    // below holds a connection to this bus.
    PrivateBus m_bus;
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    // Made in initTestCase, once the bus is known to have an address. The tests read its bound
    // shortcuts and session count, and press keys through it.
    std::unique_ptr<FakeShortcutsPortal> m_portal;

    // Only the data directory follows the argument; the runtime directory and the bus are the same
    // for each process. That is how otherDataRunsWithoutTheName gets two programs that differ in
    // their data but compete for one bus name.
    QProcessEnvironment environment(const QString& home) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Switches off the logging categories that begin with "hourbloom.", so the text a test
        // looks for on the error output must not depend on them.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("hourbloom.*=false"));
        return env;
    }

    // Runs the program to its end and collects what it wrote. The wait does not run this thread's
    // event loop, so events queued for objects living here are delivered only later, when a QTRY
    // macro or qWait runs it.
    Ran run(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment(m_home.path()));
        process.start(QStringLiteral(HOURBLOOM_BINARY), arguments);
        Ran ran;
        // False after 60 seconds, and also when the program could not be started. Either way the
        // caller gets the untouched Ran, with its exit code of -1 and no output.
        if (!process.waitForFinished(60'000)) {
            process.kill();
            process.waitForFinished();
            return ran;
        }
        ran.exitCode = process.exitCode();
        ran.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        ran.err = QString::fromLocal8Bit(process.readAllStandardError());
        return ran;
    }

    QDBusConnection connection() const
    {
        // Qt keeps connections by name: the first call connects, and later ones get the same
        // connection back. The portal uses another name, "portal", and so is a separate client on
        // the bus.
        return QDBusConnection::connectToBus(m_bus.address, QStringLiteral("testDesktopBus"));
    }

    // A failed read gives an invalid QVariant, whether the reply is empty or carries an error
    // text, since a text does not convert to QDBusVariant. toString() is then empty and toInt() is
    // 0, which match none of the values the tests expect.
    QVariant property(const QString& name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << timer << name;
        const QDBusMessage reply = connection().call(get, QDBus::Block, 10'000);
        return reply.arguments().isEmpty()
                   ? QVariant()
                   : qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
    }

    // Returns the reply unchecked, errors included, so callers must look at its type. The C++ type
    // of each argument decides its type on the bus: 5u travels as an unsigned number, "5" as a
    // string.
    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& arguments = {})
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(service, objectPath, interface, method);
        message.setArguments(arguments);
        return connection().call(message, QDBus::Block, 10'000);
    }

    // The window a command started runs on its own: it is ended by its pid.
    void endTheWindow()
    {
        QDBusConnection bus = connection();
        const QDBusReply<uint> pid = bus.interface()->servicePid(service);
        // A pid of 0 must never reach kill(), which would then signal the test's own process
        // group. With no owner of the name the reply is invalid, and there is nothing to end.
        if (pid.isValid() && pid.value() > 0) {
            ::kill(pid_t(pid.value()), SIGTERM);
            // Waits for the name to be given up, so that what follows cannot still reach the old
            // window. A timeout marks the test as failed but returns only from this helper, not
            // from its caller.
            QTRY_VERIFY_WITH_TIMEOUT(!bus.interface()->isServiceRegistered(service).value(),
                                     30'000);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!m_bus.address.isEmpty(), "dbus-daemon could not be started");
        QVERIFY(m_home.isValid() && m_runtime.isValid());
        QVERIFY(connection().isConnected());
        // The desktop's shortcuts portal, there before any window starts.
        m_portal = std::make_unique<FakeShortcutsPortal>(
            QDBusConnection::connectToBus(m_bus.address, QStringLiteral("portal")));
        QVERIFY(m_portal->serve());
    }

    // otherDataRunsWithoutTheName leaves a window running, which would otherwise outlive the test
    // and its temporary directories.
    void cleanupTestCase() { endTheWindow(); }

    void statusWithNothingRunning_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("printed");
        QTest::newRow("text") << QStringList{QStringLiteral("status")}
                              << QStringLiteral("not running\n");
        QTest::newRow("json") << QStringList{QStringLiteral("status"), QStringLiteral("--json")}
                              << QStringLiteral("{\"state\":\"not running\"}\n");
    }
    void statusWithNothingRunning()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, printed);
        const Ran ran = run(arguments);
        // Asking for the status must not start a window either: the next row and
        // commandsNeedNoWindowCode expect 3 again.
        QCOMPARE(ran.exitCode, 3);
        QCOMPARE(ran.out, printed);
    }

    // A command is answered without the window's code: a program copied
    // without its window module still answers, and says plainly that it
    // cannot open a window.
    void commandsNeedNoWindowCode()
    {
        QProcess status;
        QProcessEnvironment env = environment(m_home.path());
        // Makes the glibc loader report on the error output each library it handles, which is what
        // the checks below search.
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        status.setProcessEnvironment(env);
        status.start(QStringLiteral(HOURBLOOM_BINARY), {QStringLiteral("status")});
        QVERIFY(status.waitForFinished(60'000));
        QCOMPARE(status.exitCode(), 3);
        const QString loaded = QString::fromLocal8Bit(status.readAllStandardError());
        // Proves that the trace is there. Without this, an empty trace would satisfy the checks
        // for absent libraries.
        QVERIFY2(loaded.contains(QStringLiteral("libQt6DBus")), "the loader told nothing");
        QVERIFY2(!loaded.contains(QStringLiteral("libQt6Widgets")) &&
                     !loaded.contains(QStringLiteral("libQt6Gui")) &&
                     !loaded.contains(QStringLiteral("hourbloom_window")),
                 "a command loaded the window's libraries");

        QTemporaryDir alone;
        // The directory is new and empty, so no window module lies beside the copy. QFile::copy
        // keeps the permissions, so the copy can be run.
        const QString copy = alone.filePath(QStringLiteral("hourbloom"));
        QVERIFY(QFile::copy(QStringLiteral(HOURBLOOM_BINARY), copy));
        QProcess window;
        window.setProcessEnvironment(environment(m_home.path()));
        window.start(copy, {QStringLiteral("--version")});
        QVERIFY(window.waitForFinished(60'000));
        QCOMPARE(window.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(window.readAllStandardError())
                    .contains(QStringLiteral("the window module cannot be loaded")));
        window.start(copy, {QStringLiteral("status")});
        QVERIFY(window.waitForFinished(60'000));
        QCOMPARE(window.exitCode(), 3);
        QCOMPARE(QString::fromLocal8Bit(window.readAllStandardOutput()),
                 QStringLiteral("not running\n"));
    }

    // The first command starts the window; each later one goes through the
    // buttons' rules, and a refused one says why and changes nothing.
    void commandsDriveTheWindow()
    {
        Ran ran = run({QStringLiteral("start")});
        QCOMPARE(ran.exitCode, 0);
        QVERIFY2(ran.out.startsWith(QStringLiteral("start: working, 25:00 left (r1)")),
                 qPrintable(ran.out + ran.err));

        ran = run({QStringLiteral("status"), QStringLiteral("--json")});
        QCOMPARE(ran.exitCode, 0);
        const QJsonObject status = QJsonDocument::fromJson(ran.out.toUtf8()).object();
        QCOMPARE(status.value(QStringLiteral("state")).toString(), QStringLiteral("working"));
        // 25 minutes are 1500 seconds; a value above 1490 allows up to nine of them to pass
        // between the two commands.
        QVERIFY(status.value(QStringLiteral("remaining")).toInt() > 1490);
        QCOMPARE(status.value(QStringLiteral("phase")).toString(), QStringLiteral("r1"));
        // The default of -1 tells a missing day from a day that is really 0.
        QCOMPARE(status.value(QStringLiteral("day")).toInt(-1), 0);

        // 0 and 1441 lie just outside the accepted range of minutes. "-3" never gets as far as the
        // range check, because the leading dash makes it an option.
        const struct
        {
            QStringList arguments;
            QString said;
        } refused[] = {
            {{QStringLiteral("start")}, QStringLiteral("already running")},
            {{QStringLiteral("break"), QStringLiteral("0")}, QStringLiteral("from 1 to 1440")},
            {{QStringLiteral("break"), QStringLiteral("1441")}, QStringLiteral("from 1 to 1440")},
            {{QStringLiteral("break"), QStringLiteral("2.5")}, QStringLiteral("whole minutes")},
            {{QStringLiteral("break"), QStringLiteral("-3")}, QStringLiteral("Unknown option")},
        };
        for (const auto& [arguments, said] : refused) {
            ran = run(arguments);
            QCOMPARE(ran.exitCode, 1);
            QVERIFY2(ran.err.contains(said), qPrintable(arguments.join(u' ') + u':' + ran.err));
            QCOMPARE(property(QStringLiteral("State")).toString(), QStringLiteral("working"));
        }

        ran = run({QStringLiteral("break"), QStringLiteral("3")});
        QCOMPARE(ran.exitCode, 0);
        QCOMPARE(property(QStringLiteral("State")).toString(), QStringLiteral("break"));
        // 3 minutes of 60 seconds. The comparison is exact, with no allowance for elapsed time as
        // in the check of the working phase above.
        QCOMPARE(property(QStringLiteral("Remaining")).toInt(), 180);
        // Squashing is refused during a break, and the break goes on: the stop that follows still
        // finds something to end.
        QCOMPARE(run({QStringLiteral("squash")}).exitCode, 1);
        QCOMPARE(run({QStringLiteral("stop")}).exitCode, 0);
        QCOMPARE(property(QStringLiteral("State")).toString(), QStringLiteral("idle"));
        ran = run({QStringLiteral("stop")});
        QCOMPARE(ran.exitCode, 1);
        QVERIFY(ran.err.contains(QStringLiteral("nothing is running")));
        // The settings' break, as the keys start one.
        QCOMPARE(run({QStringLiteral("break")}).exitCode, 0);
        QCOMPARE(property(QStringLiteral("Remaining")).toInt(), 5 * 60);
        ran = run({QStringLiteral("show")});
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        // Leaves the window open but idle, the state the next tests begin from.
        QCOMPARE(run({QStringLiteral("stop")}).exitCode, 0);
    }

    // The window asks the desktop for the timer's three keys with its own
    // keys as the preferred ones, and a key pressed anywhere acts as in the window.
    void desktopKeysDriveTheWindow()
    {
        // Needed when this function is run alone or the window has gone; otherwise the window of
        // the earlier test is used.
        if (!connection().interface()->isServiceRegistered(service).value()) {
            QCOMPARE(run({QStringLiteral("show")}).exitCode, 0);
        }
        // The window asks for its keys on its own time, so this waits, running the event loop
        // meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(m_portal->bound.size(), 3, 30'000);
        QStringList triggers;
        for (const hourbloom::PortalShortcut& shortcut : std::as_const(m_portal->bound)) {
            QVERIFY(!shortcut.details.value(QStringLiteral("description")).toString().isEmpty());
            triggers.append(shortcut.id + u'=' +
                            shortcut.details.value(QStringLiteral("preferred_trigger")).toString());
        }
        QCOMPARE(triggers,
                 (QStringList{QStringLiteral("start-or-squash=CTRL+space"),
                              QStringLiteral("break=CTRL+b"), QStringLiteral("stop=CTRL+period")}));
        // Each press starts from the state the one before left. The same key starts from idle,
        // squashes while working, and during a break goes straight to working.
        const struct
        {
            const char* key;
            const char* state;
        } presses[] = {
            {"start-or-squash", "working"},
            {"start-or-squash", "idle"},
            {"break", "break"},
            {"start-or-squash", "working"},
            {"stop", "idle"},
            {"stop", "idle"},
        };
        for (const auto& [key, state] : presses) {
            m_portal->press(QString::fromLatin1(key));
            // A press gets no answer to wait for, so the state is read again until it changes.
            QTRY_COMPARE_WITH_TIMEOUT(property(QStringLiteral("State")).toString(),
                                      QString::fromLatin1(state), 10'000);
        }
    }

    // Other programs calling the bus directly get errors for bad calls, and
    // nothing changes.
    void badCallsGetErrors_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("error");
        const QString app = QStringLiteral("org.freedesktop.Application");
        const QString invalid = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
        const QString refused = QStringLiteral("com.hourbloom.Timer.Error.Refused");
        const auto noMap = QVariant::fromValue(QVariantMap());
        QTest::newRow("a break of 0")
            << timer << QStringLiteral("Break") << QVariantList{QVariant::fromValue(0u)} << invalid;
        QTest::newRow("a break of 1441") << timer << QStringLiteral("Break")
                                         << QVariantList{QVariant::fromValue(1441u)} << invalid;
        // The empty error name means that any error will do; badCallsGetErrors then checks only
        // the reply's type.
        QTest::newRow("minutes as text")
            << timer << QStringLiteral("Break") << QVariantList{QStringLiteral("5")} << QString();
        QTest::newRow("squash while idle")
            << timer << QStringLiteral("Squash") << QVariantList{} << refused;
        QTest::newRow("an unknown action")
            << app << QStringLiteral("ActivateAction")
            << QVariantList{QStringLiteral("format-disk"), QVariant::fromValue(QVariantList()),
                            noMap}
            << invalid;
        // The parameter list holds one value where the row above sends an empty list.
        QTest::newRow("an action with a parameter")
            << app << QStringLiteral("ActivateAction")
            << QVariantList{QStringLiteral("start"),
                            QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(1))}),
                            noMap}
            << invalid;
    }
    void badCallsGetErrors()
    {
        QFETCH(QString, interface);
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, error);
        if (!connection().interface()->isServiceRegistered(service).value()) {
            QCOMPARE(run({QStringLiteral("show")}).exitCode, 0);
        }
        // The squash row depends on this: it is refused because nothing is running.
        QCOMPARE(property(QStringLiteral("State")).toString(), QStringLiteral("idle"));
        const QDBusMessage reply = call(interface, method, arguments);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        if (!error.isEmpty()) {
            QCOMPARE(reply.errorName(), error);
        }
        QCOMPARE(property(QStringLiteral("State")).toString(), QStringLiteral("idle"));
    }

    // A follower prints a line at each change and none in between, and
    // follows the window through its going and coming.
    void aFollowerHearsEachChange()
    {
        if (!connection().interface()->isServiceRegistered(service).value()) {
            QCOMPARE(run({QStringLiteral("show")}).exitCode, 0);
        }
        QProcess follower;
        follower.setProcessEnvironment(environment(m_home.path()));
        follower.start(
            QStringLiteral(HOURBLOOM_BINARY),
            {QStringLiteral("status"), QStringLiteral("--json"), QStringLiteral("--follow")});
        QVERIFY(follower.waitForStarted());
        QStringList lines;
        // Takes only complete lines and returns the count of all lines so far. QTRY_COMPARE calls
        // it repeatedly, so the lines must add up across calls.
        const auto next = [&follower, &lines] {
            while (follower.canReadLine()) {
                lines.append(QString::fromUtf8(follower.readLine()).trimmed());
            }
            return lines.size();
        };
        // The first line tells the current state, before anything has changed.
        QTRY_COMPARE_WITH_TIMEOUT(next(), 1, 30'000);
        QVERIFY2(lines.last().contains(QStringLiteral("\"state\":\"idle\"")),
                 qPrintable(lines.last()));
        QCOMPARE(call(timer, QStringLiteral("Start")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(next(), 2, 10'000);
        QVERIFY(lines.last().contains(QStringLiteral("\"state\":\"working\"")));
        // The seconds run; nothing is printed for them.
        QTest::qWait(2500);
        // 2.5 seconds cover at least two ticks of the countdown, so a line for each second would
        // show up here.
        QVERIFY2(next() == 2, qPrintable(lines.join(u'\n')));
        QCOMPARE(call(timer, QStringLiteral("Stop")).type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(next(), 3, 10'000);
        QVERIFY(lines.last().contains(QStringLiteral("\"state\":\"idle\"")));
        endTheWindow();
        QTRY_COMPARE_WITH_TIMEOUT(next(), 4, 10'000);
        QCOMPARE(lines.last(), QStringLiteral("{\"state\":\"not running\"}"));
        // The follower outlives the window it reports on, so the test has to end it.
        follower.kill();
        follower.waitForFinished();
    }

    // Hourbloom on other data runs beside the one holding the name, without it.
    void otherDataRunsWithoutTheName()
    {
        // The follower test ended the window; this brings back one that holds the name.
        QCOMPARE(run({QStringLiteral("show")}).exitCode, 0);
        QTemporaryDir otherHome;
        QProcess other;
        other.setProcessEnvironment(environment(otherHome.path()));
        other.start(QStringLiteral(HOURBLOOM_BINARY), {});
        QVERIFY(other.waitForStarted());
        QString said;
        // Each read empties the buffer and the message may arrive in pieces, so the text is
        // gathered before it is searched.
        QTRY_VERIFY_WITH_TIMEOUT((said += QString::fromLocal8Bit(other.readAllStandardError()),
                                  said.contains(QStringLiteral("another Hourbloom holds"))),
                                 60'000);
        QCOMPARE(other.state(), QProcess::Running);
        // Only the window holding the name asks for the desktop's keys.
        const int sessions = m_portal->sessions;
        QTest::qWait(500);
        QCOMPARE(m_portal->sessions, sessions);
        other.kill();
        other.waitForFinished();
        // The reply comes from the window holding the name, which the second program's end must
        // not disturb.
        QCOMPARE(property(QStringLiteral("State")).toString(), QStringLiteral("idle"));
    }
};

HOURBLOOM_TEST_MAIN(TestDesktopBus, QCoreApplication)
#include "TestDesktopBus.moc"
