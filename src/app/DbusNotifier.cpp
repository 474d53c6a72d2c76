#include "app/DbusNotifier.h"

#include "core/common/AppIdentity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcNotify, "hourbloom.notify")

void DbusNotifier::notify(const QString& title, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (!std::exchange(m_failureLogged, true)) {
            qCWarning(lcNotify) << "No session bus: desktop notifications are not shown";
        }
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QString::fromLatin1(identity::displayName) << uint(0)
         << QString::fromLatin1(identity::identifier) << title << body << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"),
                         QString::fromLatin1(identity::identifier)}}
         << int(-1);
    // Never waits: the answer, or the lack of a service, comes later.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [this, watcher] {
        if (watcher->isError() && !std::exchange(m_failureLogged, true)) {
            qCWarning(lcNotify).noquote()
                << "Desktop notifications are not shown:" << watcher->error().message();
        }
        watcher->deleteLater();
    });
}

} // namespace hourbloom
