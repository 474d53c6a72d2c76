/*
 * Keeps a forecast of when the day's work will finish and announces it only when the result
 * differs from the last one. Changes in the lists, the timetables and the dates lead to refresh(),
 * as does a minute timer, because the present time is part of the calculation.
 */
#include "core/shell/FinishWatch.h"

#include "core/common/Clock.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/Timetables.h"
#include "core/shell/AppDateService.h"
#include "core/shell/HomeLists.h"

namespace hourbloom {

FinishWatch::FinishWatch(const HomeLists& lists, const Timetables& timetables,
                         const AppDateService& dates, const Clock& clock, QObject* parent)
    : QObject(parent), m_lists(lists), m_timetables(timetables), m_dates(dates), m_clock(clock)
{
    // Only the interval is set here; the timer runs once setActive(true) is called, while the
    // signals below refresh regardless.
    m_minute.setInterval(60'000);
    connect(&m_minute, &QTimer::timeout, this, &FinishWatch::refresh);
    // The plan is the day's todos and schedules; an edit of the sheet alone is not.
    connect(&lists, &HomeLists::calendarsChanged, this, &FinishWatch::refresh);
    connect(&lists, &HomeLists::changed, this, [this](const ListsDelta& delta) {
        if (delta.reloaded || !delta.todos.isEmpty() || !delta.schedules.isEmpty()) {
            refresh();
        }
    });
    connect(&timetables, &Timetables::changed, this, &FinishWatch::refresh);
    connect(&dates, &AppDateService::appDateChanged, this, &FinishWatch::refresh);
    connect(&dates, &AppDateService::systemDayChanged, this, &FinishWatch::refresh);
    refresh();
}

void FinishWatch::setActive(bool active)
{
    // The timer's own state serves as the flag, so a repeated call does not restart its minute.
    if (active == m_minute.isActive()) {
        return;
    }
    if (active) {
        refresh(); // the minutes it slept may have moved the end
        m_minute.start();
    } else {
        m_minute.stop();
    }
}

void FinishWatch::refresh()
{
    // Stays empty when another day is on show, so leaving today clears the forecast.
    std::optional<segments::FinishForecast> next;
    if (m_dates.isViewingToday()) {
        const qint64 day = m_dates.appDateTimestamp();
        const PomodoroSegments plan =
            segments::buildPomodoroSegments(day, m_timetables.blocks(), m_lists.plannedSchedules());
        next = segments::forecastFinish(day, m_clock.nowMs(), m_lists.viewedTodos(), plan);
    }
    if (next != m_forecast) {
        // Stored before the signal, so a slot that reads the forecast gets the new one.
        m_forecast = next;
        Q_EMIT changed();
    }
}

} // namespace hourbloom
