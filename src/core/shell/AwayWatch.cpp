/*
 * Measures absences during a work period on the steady clock, so changes to the wall clock do not
 * distort them. Timer and settings changes decide whether it watches at all; while it does, idle
 * reports and the screen lock set or clear the moment the absence began. A return that reaches the
 * limit is stored and announced, and answer() takes that record once and acts on it.
 */
#include "core/shell/AwayWatch.h"

#include "core/activities/ActivityOperations.h"
#include "core/activities/RowLookup.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomeLists.h"
#include "core/shell/PeriodTodo.h"
#include "core/store/SettingsStore.h"
#include "core/timer/SoundCues.h"
#include "core/timer/TimerButtons.h"
#include "core/timer/TimerEngine.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcAway, "hourbloom.away")

AwayWatch::AwayWatch(AppContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    connect(&context.timer(), &TimerEngine::changed, this, &AwayWatch::onTimer);
    connect(&context.settings(), &SettingsStore::timerChanged, this, &AwayWatch::onSettings);
    // Loads the limit and picks up a work period that is already running, without waiting for a
    // signal.
    onSettings();
}

void AwayWatch::onSettings()
{
    // Kept here: the timer's every second asks whether to watch.
    m_limitMinutes = m_context.settings().settings().awayMinutes();
    onTimer();
}

void AwayWatch::attach(HomeLists& lists)
{
    // Held through a QPointer, which turns null when the lists are destroyed; the users of m_lists
    // check for that.
    m_lists = &lists;
}

bool AwayWatch::watching() const
{
    return m_watching;
}

void AwayWatch::onTimer()
{
    const bool watching = m_limitMinutes > 0 && m_context.timer().isWorking();
    if (watching == m_watching) {
        // Ticks that change nothing stop here, so they do not wipe an absence in progress.
        return;
    }
    m_watching = watching;
    // Time away before the period, or after it, is no part of it.
    m_awaySince.reset();
    m_watchedSince = m_context.clock().steadyMs();
    // The lock came before the watch and will not be signalled again, so the absence starts with
    // the watch.
    if (watching && m_locked) {
        awaySince(m_context.clock().steadyMs());
    }
    Q_EMIT watchingChanged(watching);
}

void AwayWatch::sawIdle(qint64 idleMs)
{
    if (!m_watching || idleMs < 0) {
        return;
    }
    const qint64 now = m_context.clock().steadyMs();
    if (idleMs >= idleFloorMs) {
        // Idle time is counted back from now: 90,000 ms idle at steady time 600,000 puts the start
        // at 510,000.
        awaySince(now - idleMs);
    } else if (m_awaySince && !m_locked) {
        // The last input was idleMs ago, so the return is dated then and not at this report. While
        // the screen is locked, input is no return; unlocking is.
        back(now - idleMs);
    }
}

void AwayWatch::setScreenLocked(bool locked)
{
    if (locked == m_locked) {
        return;
    }
    m_locked = locked;
    // Nobody is there to hear it.
    m_context.sounds().holdWhiteNoise(locked);
    if (!m_watching) {
        return;
    }
    const qint64 now = m_context.clock().steadyMs();
    if (locked) {
        awaySince(now);
    } else if (m_awaySince) {
        back(now);
    }
}

void AwayWatch::awaySince(qint64 steadyMs)
{
    // The period's own start bounds it: the idle time may reach before it.
    const qint64 since = qMax(steadyMs, m_watchedSince);
    // The earliest start wins, so a screen that locks after some idle minutes does not shorten the
    // absence.
    if (!m_awaySince || since < *m_awaySince) {
        m_awaySince = since;
    }
}

void AwayWatch::back(qint64 atSteadyMs)
{
    // Callers make sure m_awaySince is set. Clearing it here lets each absence count once, and the
    // minutes round down: 299,999 ms is 4, short of a limit of 5.
    const qint64 awayMs = atSteadyMs - *std::exchange(m_awaySince, std::nullopt);
    const qint64 minutes = awayMs / 60'000;
    if (m_limitMinutes <= 0 || minutes < m_limitMinutes) {
        return;
    }
    qCInfo(lcAway) << "Back after" << minutes << "minutes away during a work period";
    // The task is looked up at the return, so a late answer still goes to that period's to-do. A
    // return not yet answered is replaced.
    m_away = Away{minutes, periodTaskId()};
    Q_EMIT returned(minutes);
}

std::optional<qint64> AwayWatch::periodTaskId() const
{
    const std::optional<qint64> todoId = m_context.periodTodo().todoId();
    if (!todoId || !m_lists) {
        return std::nullopt;
    }
    const Todo* todo = rowlookup::findById(m_lists->todos(), *todoId);
    return todo ? todo->taskId.optional() : std::nullopt;
}

void AwayWatch::answer(Answer answer)
{
    const std::optional<Away> away = std::exchange(m_away, std::nullopt);
    if (!away) {
        return;
    }
    switch (answer) {
    case Answer::Interruption:
        if (away->taskId && m_lists) {
            m_lists->act(&ActivityOperations::recordInterruption, *away->taskId,
                         awayText(away->minutes), InterruptionClass::E,
                         std::optional<ActivityClass>(), std::optional<qint64>());
        }
        return;
    case Answer::KeepGoing:
        return;
    case Answer::Restart: {
        // The period away is squashed, as its button would, and a new one wound up.
        TimerButtons buttons(m_context.timer(), m_context.settings(), m_context.statistics());
        // If the work period has ended by the time of the answer, there is nothing to squash and
        // only the second press is made.
        if (m_context.timer().isWorking()) {
            buttons.pressWork();
        }
        buttons.pressWork();
        return;
    }
    }
}

QString AwayWatch::awayText(qint64 minutes)
{
    return tr("你离开了 %1 分钟。").arg(minutes);
}

} // namespace hourbloom
