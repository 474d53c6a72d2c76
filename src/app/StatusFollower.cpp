/*
 * Subscribes to the timer's property changes on D-Bus and hands each batch of new values to one
 * callback, which stays silent until listen() has succeeded.
 */
#include "app/StatusFollower.h"

#include "app/DesktopBus.h"
#include "app/TimerBusAdaptor.h"

namespace hourbloom {

StatusFollower::StatusFollower(Changed changed, QObject* parent)
    : QObject(parent), m_changed(std::move(changed))
{
}

bool StatusFollower::listen(QDBusConnection& bus)
{
    // QtDBus connects signals by signature only.
    return bus.connect(
        QString::fromLatin1(DesktopBus::serviceName), QString::fromLatin1(DesktopBus::objectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
        this, SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
}

void StatusFollower::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                         const QStringList& /*invalidated*/)
{
    // PropertiesChanged is one signal for all interfaces of an object, so its first argument must
    // pick out the timer's.
    if (interface == QLatin1StringView(TimerBusAdaptor::interfaceName)) {
        m_changed(changed);
    }
}

} // namespace hourbloom
