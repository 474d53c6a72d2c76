#pragma once

#include "core/timer/TimerEngine.h"

#include <QObject>

namespace hourbloom {

class DesktopNotifier;
class SettingsStore;

// Tells the desktop when a work period or a break ends, unless the user
// turned that off; a period that ended while the machine slept says when.
class PeriodNotices final : public QObject
{
    Q_OBJECT

public:
    PeriodNotices(TimerEngine& timer, SettingsStore& settings, DesktopNotifier& notifier,
                  QObject* parent = nullptr);

private:
    void onEnded(TimerEngine::State period, qint64 endedAtMs, bool late);

    SettingsStore& m_settings;
    DesktopNotifier& m_notifier;
};

} // namespace hourbloom
