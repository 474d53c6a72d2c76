#pragma once

#include <QDBusConnection>
#include <QObject>

namespace hourbloom {

class GlobalShortcuts;
class TimerRemote;

// The timer's three keys of the window's table, offered to the desktop as
// global shortcuts: "start or squash", "break" and "stop", acting as the
// window's keys do.
class TimerShortcuts final : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* startOrSquashId = "start-or-squash";
    static constexpr const char* breakId = "break";
    static constexpr const char* stopId = "stop";

    TimerShortcuts(TimerRemote& remote, const QDBusConnection& bus, QObject* parent = nullptr);

    GlobalShortcuts& shortcuts() { return *m_shortcuts; }

private:
    void onActivated(const QString& id);

    TimerRemote& m_remote;
    GlobalShortcuts* m_shortcuts;
};

} // namespace hourbloom
