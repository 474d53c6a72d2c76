#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>

namespace hourbloom {

// Hears the running window's timer properties change on the bus; the bus
// delivers only what that window's name sends.
class StatusFollower final : public QObject
{
    Q_OBJECT

public:
    using Changed = std::function<void(const QVariantMap& properties)>;
    explicit StatusFollower(Changed changed, QObject* parent = nullptr);

    bool listen(QDBusConnection& bus);

private Q_SLOTS:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    Changed m_changed;
};

} // namespace hourbloom
