#pragma once

#include <QDBusConnection>
#include <QObject>
#include <functional>

namespace hourbloom {

class TimerRemote;

// The running window on the session bus (never the system bus): the name
// com.hourbloom.app, and at /com/hourbloom/app the timer's interface and the
// desktop's application interface. Panels are told of changes through the
// standard PropertiesChanged signal, never once a second.
class DesktopBus final : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* serviceName = "com.hourbloom.app";
    static constexpr const char* objectPath = "/com/hourbloom/app";

    enum class Published
    {
        Yes,
        NoBus,     // no session bus: the window runs without one
        NameTaken, // another Hourbloom (on other data) holds the name
        Failed,
    };

    DesktopBus(TimerRemote& remote, std::function<void()> raise,
               const QDBusConnection& bus = QDBusConnection::sessionBus(),
               QObject* parent = nullptr);
    ~DesktopBus() override;

    Published publish(QString* error);

private:
    void tellChanges();

    TimerRemote& m_remote;
    QDBusConnection m_bus;
    bool m_registered = false;
    bool m_named = false;
};

} // namespace hourbloom
