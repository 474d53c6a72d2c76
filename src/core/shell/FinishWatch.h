#pragma once

#include "core/dayplan/FinishForecast.h"

#include <QObject>
#include <QTimer>
#include <optional>

namespace hourbloom {

class AppDateService;
class Clock;
class HomeLists;
class Timetables;

// When today's plan will end, kept current for the today panel's header:
// worked out again when the plan changes (the lists, the timetable, the day
// on show) and once a minute while the page is shown, never more often.
class FinishWatch final : public QObject
{
    Q_OBJECT

public:
    FinishWatch(const HomeLists& lists, const Timetables& timetables, const AppDateService& dates,
                const Clock& clock, QObject* parent = nullptr);

    // The minute's look runs only while active (the page is on screen).
    void setActive(bool active);
    bool isActive() const { return m_minute.isActive(); }
    // Nothing while another day than today is shown.
    const std::optional<segments::FinishForecast>& forecast() const { return m_forecast; }
    void refresh();

Q_SIGNALS:
    void changed();

private:
    const HomeLists& m_lists;
    const Timetables& m_timetables;
    const AppDateService& m_dates;
    const Clock& m_clock;
    QTimer m_minute;
    std::optional<segments::FinishForecast> m_forecast;
};

} // namespace hourbloom
