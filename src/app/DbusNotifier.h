#pragma once

#include "core/timer/DesktopNotifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

namespace hourbloom {

// Desktop notifications through the freedesktop notification service on the
// session bus, with the app's icon. Without that service nothing breaks: the
// first failure is logged once. A notification's action runs when the
// service, and only the service, says it was chosen.
class DbusNotifier final : public QObject, public DesktopNotifier
{
    Q_OBJECT

public:
    explicit DbusNotifier(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                          QObject* parent = nullptr);

    void notify(const QString& title, const QString& body) override;
    void notifyWithAction(const QString& title, const QString& body, const QString& action,
                          std::function<void()> act) override;

private Q_SLOTS:
    // The service's signals; their sender is checked by the bus connection.
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

private:
    void send(const QString& title, const QString& body, const QStringList& actions,
              std::function<void()> act);

    QDBusConnection m_bus;
    bool m_failureLogged = false;
    bool m_listening = false;
    // The action of each notification still shown, by the service's id.
    QHash<uint, std::function<void()>> m_actions;
};

} // namespace hourbloom
