#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#include <functional>

namespace hourbloom {

class TimerRemote;

// org.freedesktop.Application: how the desktop starts or raises the one
// window through the bus, and runs its actions ("start", "break", "stop",
// "show") from a launcher's menu.
class ApplicationBusAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    ApplicationBusAdaptor(TimerRemote& remote, std::function<void()> raise,
                          const QDBusConnection& bus, QObject* parent);

public Q_SLOTS:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    void ActivateAction(const QString& name, const QVariantList& parameter,
                        const QVariantMap& platformData, const QDBusMessage& call);

private:
    TimerRemote& m_remote;
    std::function<void()> m_raise;
    QDBusConnection m_bus;
};

} // namespace hourbloom
