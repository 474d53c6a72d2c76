/*
 * Sends notifications over D-Bus without waiting and remembers what to run if the user picks an
 * action. Both public methods go through send; when the service answers with an id, the action is
 * filed under it in m_actions. It leaves that table when the action is invoked or the notification
 * closes. Answers and signals arrive through the event loop, so it must be running.
 */
#include "app/DbusNotifier.h"

#include "core/common/AppIdentity.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcNotify, "hourbloom.notify")

namespace {

// The interface has the same name as the service, so this constant is passed for both.
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
// The one action a notification of ours can have.
const QString actionKey = QStringLiteral("offer");

} // namespace

DbusNotifier::DbusNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
}

void DbusNotifier::notify(const QString& title, const QString& body)
{
    send(title, body, {}, {});
}

void DbusNotifier::notifyWithAction(const QString& title, const QString& body,
                                    const QString& action, std::function<void()> act)
{
    // The protocol takes actions as a flat list of pairs, first the key and then the label shown
    // to the user.
    send(title, body, {actionKey, action}, std::move(act));
}

void DbusNotifier::send(const QString& title, const QString& body, const QStringList& actions,
                        std::function<void()> act)
{
    if (!m_bus.isConnected()) {
        // exchange returns the old value while setting the flag. The error branch of the reply
        // uses the same flag, so the two together log one warning at most.
        if (!std::exchange(m_failureLogged, true)) {
            qCWarning(lcNotify) << "No session bus: desktop notifications are not shown";
        }
        return;
    }
    // Connected before the call goes out, so that even a quick click is heard. Plain notifications
    // have no action and do not need the signals.
    if (act && !m_listening) {
        // A string signature is the only way QtDBus connects to a bus signal.
        m_listening = m_bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                                    SLOT(onActionInvoked(uint, QString))) &&
                      m_bus.connect(service, path, service, QStringLiteral("NotificationClosed"),
                                    this, SLOT(onClosed(uint, uint)));
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // Order and types must match the Notify signature exactly, hence the explicit uint and int.
    // The 0 means that no earlier notification is replaced, and -1 leaves the display time to the
    // service.
    call << QString::fromLatin1(identity::displayName) << uint(0)
         << QString::fromLatin1(identity::identifier) << title << body << actions
         << QVariantMap{{QStringLiteral("desktop-entry"),
                         QString::fromLatin1(identity::identifier)}}
         << int(-1);
    // Never waits: the answer, or the lack of a service, comes later.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // With this object as context and as the watcher's parent, the lambda cannot run after the
    // notifier is gone.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, act = std::move(act)] {
                const QDBusPendingReply<uint> reply = *watcher;
                if (reply.isError()) {
                    if (!std::exchange(m_failureLogged, true)) {
                        qCWarning(lcNotify).noquote()
                            << "Desktop notifications are not shown:" << reply.error().message();
                    }
                } else if (act) {
                    m_actions.insert(reply.value(), act);
                }
                watcher->deleteLater();
            });
}

void DbusNotifier::onActionInvoked(uint id, const QString& key)
{
    if (key != actionKey) {
        return;
    }
    // Once: the bubble may tell again before it closes.
    if (const std::function<void()> act = m_actions.take(id)) {
        act();
    }
}

void DbusNotifier::onClosed(uint id, uint)
{
    // Drops an action that was not chosen, so the table does not grow; after onActionInvoked has
    // taken it, this does nothing.
    m_actions.remove(id);
}

} // namespace hourbloom
