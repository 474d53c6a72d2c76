#include "core/dayplan/FinishForecast.h"

#include "core/dayplan/SegmentPlanner.h"
#include "core/records/PomoSums.h"

#include <QSet>
#include <algorithm>

namespace hourbloom::segments {

namespace {

qint64 rawSum(const RecordField<QList<qint64>>& groups)
{
    qint64 total = 0;
    if (groups.has()) {
        for (const qint64 n : *groups) {
            total += std::max<qint64>(n, 0);
        }
    }
    return total;
}

bool isOpen(const Todo& todo)
{
    switch (todo.status.valueOr(ActivityStatus::Idle)) {
    case ActivityStatus::Done:
    case ActivityStatus::Cancelled:
    case ActivityStatus::Suspended:
        return false;
    default:
        return true;
    }
}

} // namespace

FinishForecast forecastFinish(qint64 appDate, qint64 now, const TodoList& todos,
                              const PomodoroSegments& segments)
{
    // What is left of each open todo, planned as a fresh estimate: where it
    // was dropped on the timeline no longer holds for what remains.
    TodoList remaining;
    FinishForecast forecast;
    for (const Todo& todo : todos) {
        const qint64 left = rawSum(todo.estPomo) - rawSum(todo.realPomo);
        if (!isOpen(todo) || left <= 0) {
            continue;
        }
        Todo rest = todo;
        rest.estPomo = QList<qint64>{left};
        rest.realPomo = QList<qint64>{};
        rest.positionIndex = RecordField<qint64>();
        rest.status = ActivityStatus::Ongoing;
        forecast.open += estimateSum(rest);
        remaining.append(rest);
    }
    if (remaining.isEmpty()) {
        return forecast;
    }
    PomodoroSegments ahead;
    for (const PomodoroSegment& segment : segments) {
        if (segment.start >= now) {
            ahead.append(segment);
        }
    }
    QSet<int> breaks;
    for (const PomodoroSegment& segment : std::as_const(ahead)) {
        if (!segment.isWork()) {
            breaks.insert(segment.index);
        }
    }
    QSet<std::pair<qint64, int>> outside;
    for (const TodoSegment& entry : allocateTodoSegments(appDate, remaining, ahead)) {
        if (entry.overflow) {
            outside.insert({entry.todoId, entry.todoIndex});
            continue;
        }
        if (breaks.contains(entry.segment)) {
            continue; // a 🍒's break, planned as an entry of its own
        }
        // A pomodoro ends with its work, not with the break planned after it.
        const qint64 end = std::min(entry.end, entry.start + workMs);
        forecast.endsAt = std::max(forecast.endsAt.value_or(end), end);
    }
    forecast.notFitting = int(outside.size());
    return forecast;
}

} // namespace hourbloom::segments
