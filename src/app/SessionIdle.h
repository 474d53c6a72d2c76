#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

class QDBusPendingCallWatcher;

namespace hourbloom {

class AwayWatch;

// What the desktop says of the person at it, told to the away watch: the
// screensaver's idle time (asked at most once a minute, and only while a work
// period runs) and its activation, and logind's idle and lock hints for this
// session. Only the services' own owners are heard.
class SessionIdle final : public QObject
{
    Q_OBJECT

public:
    SessionIdle(AwayWatch& watch, const QDBusConnection& session, const QDBusConnection& system,
                qint64 pollMs, QObject* parent = nullptr);

    // Listens; the lock state is asked once.
    void start();

private Q_SLOTS:
    // QtDBus delivers bus signals to slots named by signature.
    void onScreenSaverActive(bool active);
    void onSessionProperties(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    void onWatching(bool watching);
    void poll();
    void onSessionFound(QDBusPendingCallWatcher* call);
    void onSessionRead(QDBusPendingCallWatcher* call);
    void tellLock();

    AwayWatch& m_watch;
    QDBusConnection m_session;
    QDBusConnection m_system;
    QTimer m_poll;
    QString m_sessionPath;
    bool m_screenSaverActive = false;
    bool m_sessionLocked = false;
    // The screensaver answers no idle time (GNOME has none): asked no more.
    bool m_noIdleTime = false;
};

} // namespace hourbloom
