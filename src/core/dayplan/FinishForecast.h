#pragma once

#include "core/dayplan/PomodoroSegment.h"
#include "core/records/Todo.h"

#include <optional>

namespace hourbloom::segments {

// When today's plan will end: the open pomodoros of today's todos (estimate
// less what was done, per todo, as the sums count them) laid on the day's
// segments from `now` on by the planner.
struct FinishForecast
{
    std::optional<qint64> endsAt; // the end of the last pomodoro that fits
    int notFitting = 0;           // pomodoros past the last segment
    double open = 0;              // pomodoros still to do

    friend bool operator==(const FinishForecast&, const FinishForecast&) = default;
};

FinishForecast forecastFinish(qint64 appDate, qint64 now, const TodoList& todos,
                              const PomodoroSegments& segments);

} // namespace hourbloom::segments
