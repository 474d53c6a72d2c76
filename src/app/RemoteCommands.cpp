/*
 * Carries one command from the command line to the running Hourbloom over the session bus, and
 * turns the result into printed text and an exit code. Status requests only read: once, or
 * continuously through follow(), and they do not start the program. Other commands become a single
 * method call; if nobody holds the service name, launch() starts the program and the call is sent
 * a second time. After an accepted command the status is read back and printed as its result.
 */
#include "app/RemoteCommands.h"

#include "app/DesktopBus.h"
#include "app/StartupOptions.h"
#include "app/StatusFollower.h"
#include "app/Terminal.h"
#include "app/TimerBusAdaptor.h"
#include "core/common/CheckedNumber.h"
#include "core/timer/TimerStatus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <cmath>

namespace hourbloom::remotecommands {

namespace {

using terminal::printError;
using terminal::printLine;

const QString service = QString::fromLatin1(DesktopBus::serviceName);
const QString path = QString::fromLatin1(DesktopBus::objectPath);
const QString timerInterface = QString::fromLatin1(TimerBusAdaptor::interfaceName);
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// How long a started Hourbloom may take to appear on the bus.
constexpr int launchWaitMs = 20'000;
constexpr int callWaitMs = 10'000;

bool isRunning(QDBusConnection& bus)
{
    return bus.interface()->isServiceRegistered(service).value();
}

// Starts Hourbloom on its own and waits, bounded, until it holds its name.
bool launch(QDBusConnection& bus)
{
    // Watching begins before the program is started, so its registration cannot slip by unnoticed.
    // The loop's exit code tells the outcomes apart: 0 when the name appeared, 1 when the time ran
    // out.
    QDBusServiceWatcher watcher(service, bus, QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop,
                     [&loop] { loop.exit(0); });
    QTimer::singleShot(launchWaitMs, &loop, [&loop] { loop.exit(1); });
    // Nothing of this command's terminal: a pipe closed when the command
    // ends would end the window at its next message.
    QProcess window;
    window.setProgram(QCoreApplication::applicationFilePath());
    window.setStandardInputFile(QProcess::nullDevice());
    window.setStandardOutputFile(QProcess::nullDevice());
    window.setStandardErrorFile(QProcess::nullDevice());
    if (!window.startDetached()) {
        printError(QStringLiteral("hourbloom: Hourbloom could not be started"));
        return false;
    }
    // The bus is asked directly first, so no wait is needed if the name is already held by now.
    if (!isRunning(bus) && loop.exec() != 0) {
        printError(QStringLiteral("hourbloom: Hourbloom was started but did not appear on the "
                                  "session bus within %1 s")
                       .arg(launchWaitMs / 1000));
        return false;
    }
    return true;
}

QDBusMessage call(QDBusConnection& bus, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, callWaitMs);
}

// No Hourbloom holds the name: the call went nowhere.
bool nobodyAnswers(const QDBusMessage& reply)
{
    // Other errors, a timed-out call among them, do not count, so run() reports them instead of
    // starting another copy.
    return reply.type() == QDBusMessage::ErrorMessage &&
           (reply.errorName() == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
            reply.errorName() == u"org.freedesktop.DBus.Error.NameHasNoOwner");
}

// Nothing, with `error` empty, when no Hourbloom runs.
std::optional<TimerStatus> readStatus(QDBusConnection& bus, QString* error)
{
    // GetAll brings the whole status in one round trip rather than one call per property.
    const QDBusMessage reply =
        call(bus, propertiesInterface, QStringLiteral("GetAll"), {timerInterface});
    if (nobodyAnswers(reply)) {
        error->clear();
        return std::nullopt;
    }
    // The argument test protects first() below, which must not be called on an empty list.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *error = reply.errorMessage();
        return std::nullopt;
    }
    const auto properties = qdbus_cast<QVariantMap>(reply.arguments().first());
    std::optional<TimerStatus> status = TimerStatus::fromProperties(properties);
    if (!status) {
        *error = QStringLiteral("the running Hourbloom answered with a status this one cannot "
                                "read");
    }
    return status;
}

void printStatus(const TimerStatus& status, bool json)
{
    printLine(json ? QString::fromUtf8(status.jsonLine()) : status.text());
}

void printNotRunning(bool json)
{
    printLine(json ? QStringLiteral("{\"state\":\"not running\"}") : QStringLiteral("not running"));
}

// Prints the status now and at every change until the process is ended; a
// window closed and opened again is followed too. Nothing is asked of the
// window between changes.
int follow(QDBusConnection& bus, bool json)
{
    // Context object for the watcher's connections. It and the captured locals stay alive because
    // exec() runs inside this function.
    QObject receiver;
    const auto refresh = [&] {
        QString error;
        if (const std::optional<TimerStatus> status = readStatus(bus, &error)) {
            printStatus(*status, json);
        } else {
            printNotRunning(json);
        }
    };
    QDBusServiceWatcher watcher(service, bus);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &receiver, refresh);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &receiver,
                     [json] { printNotRunning(json); });
    // Each change carries the whole status.
    StatusFollower follower([json](const QVariantMap& properties) {
        if (const std::optional<TimerStatus> status = TimerStatus::fromProperties(properties)) {
            printStatus(*status, json);
        }
    });
    // Subscribed before the first status is read: a change in between may then be printed twice,
    // but is not lost.
    if (!follower.listen(bus)) {
        printError(QStringLiteral("hourbloom: cannot follow the timer: %1")
                       .arg(bus.lastError().message()));
        return 1;
    }
    refresh();
    return QCoreApplication::exec();
}

} // namespace

// Returns 0 on success and 1 on an error. `notRunning` is kept for a single status request that
// finds no Hourbloom, so scripts can tell that case from a failure.
int run(const StartupOptions& options)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        printError(QStringLiteral("hourbloom: no session bus: %1").arg(bus.lastError().message()));
        return 1;
    }
    const QString& command = options.command;
    if (command == u"status") {
        if (options.follow) {
            return follow(bus, options.json);
        }
        QString error;
        const std::optional<TimerStatus> status = readStatus(bus, &error);
        // readStatus() leaves the error empty only when nobody holds the name, which makes this a
        // normal answer and not an error.
        if (!status && error.isEmpty()) {
            printNotRunning(options.json);
            return notRunning;
        }
        if (!status) {
            printError(QStringLiteral("hourbloom: status: %1").arg(error));
            return 1;
        }
        printStatus(*status, options.json);
        return 0;
    }

    QVariantList arguments;
    QString interface = timerInterface;
    QString method;
    // A break without an argument has a null one and falls through to the last branch, where the
    // running program picks the length.
    if (command == u"break" && !options.commandArgument.isNull()) {
        // The number is read as a real first, so that a fraction can be recognised and refused:
        // 25.5 differs from its floor 25, while 25 equals its own. The bounds are those of
        // quint32, the type sent below, so the later cast cannot overflow.
        const std::optional<double> minutes = checked::real(
            QStringView(options.commandArgument), 0.0, double(std::numeric_limits<quint32>::max()));
        const std::optional<qint64> whole =
            minutes && *minutes == std::floor(*minutes)
                ? checked::integer(*minutes, 0, std::numeric_limits<quint32>::max())
                : std::nullopt;
        if (!whole) {
            printError(QStringLiteral("hourbloom: break takes whole minutes, not %1")
                           .arg(options.commandArgument));
            return 1;
        }
        method = QStringLiteral("Break");
        // The explicit quint32 makes this an unsigned 32-bit argument on the bus; the qint64
        // itself would be sent as a different type.
        arguments = {QVariant::fromValue(quint32(*whole))};
    } else if (command == u"start" || command == u"stop" || command == u"squash") {
        // The method is the command with a capital first letter: "start" calls Start.
        method = command.at(0).toUpper() + command.mid(1);
    } else {
        // A break of the settings' length, and showing the window, are the
        // desktop's actions.
        interface = QStringLiteral("org.freedesktop.Application");
        method = QStringLiteral("ActivateAction");
        // ActivateAction takes the action's name, a list of parameters and a map of platform data,
        // both empty here. Wrapping them in QVariant keeps each one a separate argument.
        arguments = {command, QVariant::fromValue(QVariantList()),
                     QVariant::fromValue(QVariantMap())};
    }
    QDBusMessage reply = call(bus, interface, method, arguments);
    // Tried again once only, after launch() has seen the name on the bus. If that fails, launch()
    // has already printed why.
    if (nobodyAnswers(reply)) {
        if (!launch(bus)) {
            return 1;
        }
        reply = call(bus, interface, method, arguments);
    }
    // Judges whichever reply came last, the first one or the one after a launch.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        printError(QStringLiteral("hourbloom: %1 refused: %2").arg(command, reply.errorMessage()));
        return 1;
    }
    QString error;
    // The command has succeeded by now, so a status that cannot be read only shortens the message
    // to "done" and the exit code stays 0.
    if (const std::optional<TimerStatus> status = readStatus(bus, &error)) {
        printLine(QStringLiteral("%1: %2").arg(command, status->text()));
    } else {
        printLine(QStringLiteral("%1: done").arg(command));
    }
    return 0;
}

} // namespace hourbloom::remotecommands
