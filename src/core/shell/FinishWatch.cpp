#include "core/shell/FinishWatch.h"

#include "core/common/Clock.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/Timetables.h"
#include "core/shell/AppDateService.h"
#include "core/shell/HomeController.h"

namespace hourbloom {

FinishWatch::FinishWatch(HomeController& home, const Clock& clock, QObject* parent)
    : QObject(parent), m_home(home), m_clock(clock)
{
    m_minute.setInterval(60'000);
    connect(&m_minute, &QTimer::timeout, this, &FinishWatch::refresh);
    connect(&home, &HomeController::listsChanged, this, &FinishWatch::refresh);
    connect(&home.timetables(), &Timetables::changed, this, &FinishWatch::refresh);
    connect(&home.dates(), &AppDateService::appDateChanged, this, &FinishWatch::refresh);
    connect(&home.dates(), &AppDateService::systemDayChanged, this, &FinishWatch::refresh);
    refresh();
}

void FinishWatch::setActive(bool active)
{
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
    std::optional<segments::FinishForecast> next;
    if (m_home.dates().isViewingToday()) {
        const qint64 day = m_home.dates().appDateTimestamp();
        const PomodoroSegments plan = segments::buildPomodoroSegments(
            day, m_home.timetables().blocks(), m_home.viewedSchedules());
        next = segments::forecastFinish(day, m_clock.nowMs(), m_home.viewedTodos(), plan);
    }
    if (next != m_forecast) {
        m_forecast = next;
        Q_EMIT changed();
    }
}

} // namespace hourbloom
