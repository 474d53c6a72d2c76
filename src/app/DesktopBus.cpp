/*
 * Makes the timer reachable over the given bus and passes on its changes. The constructor attaches
 * the adaptors, publish exports the object and then claims the service name, and each
 * statusChanged afterwards becomes a bus signal. m_registered and m_named record how far publish
 * got, which decides what tellChanges sends and what the destructor gives back.
 */
#include "app/DesktopBus.h"

#include "app/ApplicationBusAdaptor.h"
#include "app/TimerBusAdaptor.h"
#include "core/shell/TimerRemote.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace hourbloom {

DesktopBus::DesktopBus(TimerRemote& remote, std::function<void()> raise, const QDBusConnection& bus,
                       QObject* parent)
    : QObject(parent), m_remote(remote), m_bus(bus)
{
    // Adaptors are exported with the object, so they exist before it is registered.
    new TimerBusAdaptor(remote, m_bus, this);
    // Both adaptors are children of this object, which owns them; ExportAdaptors finds them
    // through that tie.
    new ApplicationBusAdaptor(remote, std::move(raise), m_bus, this);
    connect(&remote, &TimerRemote::statusChanged, this, &DesktopBus::tellChanges);
}

DesktopBus::~DesktopBus()
{
    // The name goes first, so it never points at an object that has already gone. Only what
    // publish obtained is released: after NameTaken, that is the path alone.
    if (m_named) {
        m_bus.unregisterService(QString::fromLatin1(serviceName));
    }
    if (m_registered) {
        m_bus.unregisterObject(QString::fromLatin1(objectPath));
    }
}

DesktopBus::Published DesktopBus::publish(QString* error)
{
    if (!m_bus.isConnected()) {
        *error = m_bus.lastError().message();
        return Published::NoBus;
    }
    const QString path = QString::fromLatin1(objectPath);
    // The object is exported before the name is claimed, so a client that sees the name appear can
    // call it at once.
    if (!m_bus.registerObject(path, this, QDBusConnection::ExportAdaptors)) {
        *error = QStringLiteral("the path %1 is taken").arg(path);
        return Published::Failed;
    }
    m_registered = true;
    QDBusConnectionInterface* daemon = m_bus.interface();
    // Without queueing, a taken name is answered at once instead of being granted at some later
    // time. Refusing replacement keeps a later instance from taking the name away.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        daemon->registerService(QString::fromLatin1(serviceName),
                                QDBusConnectionInterface::DontQueueService,
                                QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        *error = reply.error().message();
        return Published::Failed;
    }
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        *error = QStringLiteral("another Hourbloom holds %1 on this session")
                     .arg(QString::fromLatin1(serviceName));
        return Published::NameTaken;
    }
    m_named = true;
    return Published::Yes;
}

void DesktopBus::tellChanges()
{
    // Before the object is exported there is nothing on the bus whose properties could change.
    if (!m_registered) {
        return;
    }
    // The remote tells only of a change a panel shows; all seven go with it.
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(objectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    // The standard signal carries the interface, the changed values, and the names of properties
    // to be fetched again; that last list is empty because the values are sent along.
    signal << QString::fromLatin1(TimerBusAdaptor::interfaceName) << m_remote.status().properties()
           << QStringList();
    m_bus.send(signal);
}

} // namespace hourbloom
