#pragma once

#include "core/records/Schedule.h"
#include "core/records/Todo.h"

#include <QHash>
#include <QStringView>
#include <optional>

namespace hourbloom {

// The rules of the day's two tables: their order, what each row offers, and
// what a click on a pomodoro box or an estimate button makes of a todo.
namespace todayrows {

// The todos made on the day that starts at `dayStart` (a todo's id is when it
// was made), and the schedules that start on it.
TodoList todosOfDay(const TodoList& todos, qint64 dayStart);
ScheduleList schedulesOfDay(const ScheduleList& schedules, qint64 dayStart);

// Todos by priority, those without one last; ties keep the list's order.
QList<qsizetype> todoOrder(const TodoList& todos);
// Schedules by start, those without one last; ties keep the list's order.
QList<qsizetype> scheduleOrder(const ScheduleList& schedules);

// What a todo row offers.
// Done or cancelled: nothing more is run on it.
bool isClosed(const Todo& todo);
bool canTrack(const Todo& todo);
bool canRepeat(const Todo& todo);
bool canCancel(const Todo& todo);
bool canSuspend(const Todo& todo);
bool canAddEstimate(const Todo& todo);
bool canRemoveEstimate(const Todo& todo);
// What a schedule row offers.
bool canTrack(const Schedule& schedule);
bool canRepeat(const Schedule& schedule);
bool canCancel(const Schedule& schedule);

// Re-estimates are 1 to 5 more pomodoros; a todo has three groups at most.
inline constexpr qint64 minAddedEstimate = 1;
inline constexpr qint64 maxAddedEstimate = 5;
inline constexpr qsizetype maxEstimateGroups = 3;

// Box `box` (from 1) of estimate group `group` (from 0) ticked or unticked:
// the whole new `realPomo`.
QList<qint64> tickBox(const Todo& todo, qsizetype group, qint64 box, bool checked);
bool isBoxChecked(const Todo& todo, qsizetype group, qint64 box);
// The first empty box ticked, or the last ticked box emptied, in the order the
// boxes show: the whole new `realPomo`, or nothing when there is no such box.
std::optional<QList<qint64>> nextBoxTicked(const Todo& todo);
std::optional<QList<qint64>> lastBoxUnticked(const Todo& todo);
QList<qint64> withEstimateAdded(const Todo& todo, qint64 pomodoros);
QList<qint64> withLastEstimateRemoved(const Todo& todo);

// A time typed into a row: two digits, a colon, two digits, hour up to 24.
bool isValidClockText(QStringView text);

// A priority typed for one todo of the day: the priorities every todo ends
// with (only those that change), with the open ranks packed around the ranks
// done todos hold.
struct PriorityPlan
{
    enum class Outcome
    {
        Updated,
        Unchanged,
        Reserved,
    };
    Outcome outcome = Outcome::Unchanged;
    QHash<qint64, qint64> priorities; // todo id → new priority
};
inline constexpr qint64 maxPriority = 10;
PriorityPlan planPriority(const TodoList& dayTodos, qint64 todoId, qint64 priority);

} // namespace todayrows
} // namespace hourbloom
