#pragma once

#include <QString>

namespace hourbloom {

class SettingsStore;
class StatisticsStore;
class TimerEngine;

// What the timer's two buttons do, with the click each one logs, and the
// texts they and the state line show; any place with the buttons shares it.
// Clicks are stamped on the period's clock, so the log's span from a start to
// its stop is the period's true length whatever the wall clock did.
class TimerButtons final
{
public:
    TimerButtons(TimerEngine& timer, SettingsStore& settings, StatisticsStore& statistics);

    // "Wind up" starts work at the length the settings give now; "Squash" ends it.
    void pressWork();
    // "Break" starts a break of `minutes`; "Stop" ends it.
    void pressBreak(int minutes);
    // The keys and the tray: a break of the settings' length unless one runs,
    // and a stop of whatever runs, each logged as its button's click.
    void startBreak();
    void stop();

    QString workText() const;
    QString breakText() const;
    QString stateText() const;
    QString countdownText() const;

private:
    TimerEngine& m_timer;
    SettingsStore& m_settings;
    StatisticsStore& m_statistics;
};

} // namespace hourbloom
