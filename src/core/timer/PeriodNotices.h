#pragma once

#include "core/timer/TimerEngine.h"

#include <QObject>

namespace hourbloom {

class DesktopNotifier;
class PeriodTodo;
class SettingsStore;

// Tells the desktop when a work period or a break ends, unless the user
// turned that off; a period that ended while the machine slept says when.
// A work period of a to-do offers, as the bubble's action, to tick it.
class PeriodNotices final : public QObject
{
    Q_OBJECT

public:
    PeriodNotices(TimerEngine& timer, SettingsStore& settings, DesktopNotifier& notifier,
                  PeriodTodo* periodTodo = nullptr, QObject* parent = nullptr);

private:
    void onEnded(TimerEngine::State period, qint64 endedAtMs, bool late);

    SettingsStore& m_settings;
    DesktopNotifier& m_notifier;
    PeriodTodo* m_periodTodo;
};

} // namespace hourbloom
