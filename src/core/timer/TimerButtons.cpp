/*
 * Makes each button a toggle: a press starts its kind of period, or ends it when that kind is
 * running, and then logs a click named after what it did. The other entry points go through the
 * same two presses, so their clicks look alike in the log. The texts are worked out from the timer
 * at each call.
 */
#include "core/timer/TimerButtons.h"

#include "core/review/StatisticsStore.h"
#include "core/store/SettingsStore.h"
#include "core/timer/TimerEngine.h"

namespace hourbloom {

TimerButtons::TimerButtons(TimerEngine& timer, SettingsStore& settings, StatisticsStore& statistics)
    : m_timer(timer), m_settings(settings), m_statistics(statistics)
{
}

void TimerButtons::pressWork()
{
    if (m_timer.isWorking()) {
        // Read before cancelTimer clears the period's start; afterwards periodClockMs would give
        // the plain wall clock.
        const qint64 at = m_timer.periodClockMs();
        m_timer.cancelTimer();
        m_statistics.recordClick(QStringLiteral("Squash"), at);
        return;
    }
    // The length is read at the click, so a changed setting applies at once.
    const std::optional<double> minutes = m_settings.settings().workDuration();
    // A missing, zero or negative setting is passed as no length, and the timer then uses its own
    // work length.
    m_timer.startWorking(minutes && *minutes > 0 ? minutes : std::nullopt);
    m_statistics.recordClick(QStringLiteral("Work"), m_timer.periodClockMs());
}

void TimerButtons::pressBreak(int minutes)
{
    if (m_timer.isBreaking()) {
        const qint64 at = m_timer.periodClockMs();
        m_timer.resetTimer();
        m_statistics.recordClick(QStringLiteral("Stop"), at);
        return;
    }
    m_timer.startBreak(minutes);
    m_statistics.recordClick(QStringLiteral("Break"), m_timer.periodClockMs());
}

void TimerButtons::startBreak()
{
    if (!m_timer.isBreaking()) {
        // The fraction is dropped, so 7.5 gives 7 minutes; without a setting it is 5.
        pressBreak(int(m_settings.settings().breakDuration().value_or(5)));
    }
}

void TimerButtons::stop()
{
    if (m_timer.isWorking()) {
        pressWork();
    } else if (m_timer.isBreaking()) {
        // The 0 is never used as a length, since pressBreak takes its "Stop" branch while a break
        // runs.
        pressBreak(0);
    }
}

QString TimerButtons::workText() const
{
    return m_timer.isWorking() ? QStringLiteral("Squash") : QStringLiteral("Wind up");
}

QString TimerButtons::breakText() const
{
    return m_timer.isBreaking() ? QStringLiteral("Stop") : QStringLiteral("Break");
}

QString TimerButtons::stateText() const
{
    if (m_timer.isWorking()) {
        const QString phase = m_timer.currentPhase();
        if (phase == u"r1") {
            return QStringLiteral("Initial Review");
        }
        if (phase == u"r2") {
            return QStringLiteral("Final Review");
        }
        return QStringLiteral("Getting Things Done!");
    }
    if (m_timer.isBreaking()) {
        return QStringLiteral("Take a break");
    }
    return QStringLiteral("Ready to pomodoro!");
}

QString TimerButtons::countdownText() const
{
    // 125 seconds read "02:05"; two digits are a minimum, so 6000 seconds read "100:00".
    const int remaining = m_timer.timeRemaining();
    return QStringLiteral("%1:%2")
        .arg(remaining / 60, 2, 10, QLatin1Char('0'))
        .arg(remaining % 60, 2, 10, QLatin1Char('0'));
}

} // namespace hourbloom
