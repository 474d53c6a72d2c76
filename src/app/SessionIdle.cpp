/*
 * Gathers signs of idleness and locking from two D-Bus connections and passes them to the
 * AwayWatch through sawIdle() and setScreenLocked(). The session bus gives the screensaver's
 * activation by signal and its idle time by polling; the system bus gives logind's hints, once
 * GetSession has answered with the session's path. Method calls are asynchronous, so their answers
 * arrive later through the event loop. Construct the object, then call start() once, as a second
 * call would subscribe again.
 */
#include "app/SessionIdle.h"

#include "core/shell/AwayWatch.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <time.h>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcIdle, "hourbloom.idle")

namespace {

const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginSession = QStringLiteral("org.freedesktop.login1.Session");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

// logind stamps the start of idleness on the monotonic clock, in microseconds.
qint64 monotonicUs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The cast comes before the multiplication so that the product is 64 bits wide. 12 s and
    // 345,678,901 ns give 12,345,678 µs; what is below a microsecond is dropped.
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

} // namespace

// The watch is held by reference and must outlive this object.
SessionIdle::SessionIdle(AwayWatch& watch, const QDBusConnection& session,
                         const QDBusConnection& system, qint64 pollMs, QObject* parent)
    : QObject(parent), m_watch(watch), m_session(session), m_system(system)
{
    m_poll.setInterval(int(pollMs));
    // A minute late is no matter; waking the machine for it would be.
    m_poll.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_poll, &QTimer::timeout, this, &SessionIdle::poll);
    connect(&watch, &AwayWatch::watchingChanged, this, &SessionIdle::onWatching);
}

void SessionIdle::start()
{
    // Either bus may be missing; the other one's signs are then used alone.
    if (m_session.isConnected()) {
        m_session.connect(screenSaverService, screenSaverPath, screenSaverService,
                          QStringLiteral("ActiveChanged"), this, SLOT(onScreenSaverActive(bool)));
    }
    if (m_system.isConnected()) {
        // This session's object: "auto" names the caller's, or the user's
        // display session for a program started outside one (by the bus).
        QDBusMessage find = QDBusMessage::createMethodCall(
            loginService, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
        find << QStringLiteral("auto");
        auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(find), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionIdle::onSessionFound);
    }
    // The signal tells of changes, so a watch that is already watching by now must be picked up
    // here.
    onWatching(m_watch.watching());
}

// On an error or an empty reply logind is not followed at all, and the screensaver remains the one
// source.
void SessionIdle::onSessionFound(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcIdle).noquote() << "No login session to follow:" << reply.errorMessage();
        return;
    }
    m_sessionPath = qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
    // Subscribed before LockedHint is read, so a lock that falls between the two is not missed.
    m_system.connect(loginService, m_sessionPath, properties, QStringLiteral("PropertiesChanged"),
                     this, SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
    QDBusMessage get = QDBusMessage::createMethodCall(loginService, m_sessionPath, properties,
                                                      QStringLiteral("Get"));
    get << loginSession << QStringLiteral("LockedHint");
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionIdle::onSessionRead);
}

void SessionIdle::onSessionRead(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        // Properties.Get wraps its value in a D-Bus variant, hence the two unwrappings. A failed
        // read leaves the flag as it was.
        m_sessionLocked = qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
        tellLock();
    }
}

void SessionIdle::onScreenSaverActive(bool active)
{
    m_screenSaverActive = active;
    tellLock();
}

void SessionIdle::onSessionProperties(const QString& interface, const QVariantMap& changed,
                                      const QStringList& /*invalidated*/)
{
    // The session object may announce properties of other interfaces through this same signal.
    if (interface != loginSession) {
        return;
    }
    // The signal carries just what changed: a missing hint means no news, not false, so the stored
    // flag stays.
    if (const auto locked = changed.find(QStringLiteral("LockedHint")); locked != changed.end()) {
        m_sessionLocked = locked->toBool();
        tellLock();
    }
    if (const auto idle = changed.find(QStringLiteral("IdleHint")); idle != changed.end()) {
        if (!idle->toBool()) {
            m_watch.sawIdle(0);
            return;
        }
        // Since when, where logind says it; else only as long as idleness must last.
        qint64 idleMs = AwayWatch::idleFloorMs;
        bool ok = false;
        const qint64 sinceUs =
            changed.value(QStringLiteral("IdleSinceHintMonotonic")).toLongLong(&ok);
        // A missing or unreadable stamp leaves ok false. A stamp later than now is refused too, as
        // it would give a negative idle time.
        if (ok && sinceUs > 0 && sinceUs <= monotonicUs()) {
            // Idle since 100,000,000 µs and now at 400,000,000 µs gives 300,000 ms, or the floor
            // if that is larger.
            idleMs = qMax(idleMs, (monotonicUs() - sinceUs) / 1000);
        }
        m_watch.sawIdle(idleMs);
    }
}

// The two flags are kept apart so that one source reporting "unlocked" cannot cancel a lock the
// other still reports.
void SessionIdle::tellLock()
{
    m_watch.setScreenLocked(m_screenSaverActive || m_sessionLocked);
}

void SessionIdle::onWatching(bool watching)
{
    // The first question goes out one interval after the start, not at once.
    if (watching && !m_noIdleTime && m_session.isConnected()) {
        m_poll.start();
    } else {
        m_poll.stop();
    }
}

void SessionIdle::poll()
{
    QDBusMessage ask =
        QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                       QStringLiteral("GetSessionIdleTime"));
    // The watcher is a child of this object, and the lambda has it as context, so no answer is
    // handled after destruction.
    auto* watcher = new QDBusPendingCallWatcher(m_session.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    // Said once: the lock and logind's hints still tell time away.
                    qCInfo(lcIdle).noquote()
                        << "The screensaver tells no idle time:" << reply.errorMessage();
                    // Stopping the timer is not enough: onWatching() would start it again at the
                    // next work period without this flag.
                    m_noIdleTime = true;
                    m_poll.stop();
                    return;
                }
                // Milliseconds, as KDE's screensaver counts them.
                m_watch.sawIdle(qint64(reply.arguments().first().toUInt()));
            });
}

} // namespace hourbloom
