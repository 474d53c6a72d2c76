#pragma once

#include "core/dayplan/DragMap.h"
#include "core/dayplan/PomodoroSegment.h"
#include "core/dayplan/TimetableBlock.h"
#include "core/dayplan/TodoSegment.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"

#include <optional>

namespace hourbloom {

// The day plan: the timetable and the appointments cut into 25+5-minute
// segments, the todos laid onto them by priority, and where started todos'
// pomodoros were actually run. Pure functions; `appDate` is the local
// midnight of the day on show, and clock texts are read on that day.
namespace segments {

inline constexpr qint64 minuteMs = 60'000;
inline constexpr qint64 workMs = 25 * minuteMs;
inline constexpr qint64 breakMs = 5 * minuteMs;
inline constexpr qint64 smallestFreeMs = 30 * minuteMs;
inline constexpr qint64 cherryOverflowMs = 60 * minuteMs;
inline constexpr qint64 cherryQuarterMs = 15 * minuteMs;

struct Span
{
    qint64 start = 0;
    qint64 end = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

// "living" for a 🍇 todo, "working" otherwise.
QString todoCategory(const Todo& todo);

// One pomodoro of a todo, carrying the todo's id, priority and title.
TodoSegment todoEntry(const Todo& todo, Span span, int todoIndex, PomoType type,
                      const QString& category);

// The parts of `range` that no busy span covers, in order.
QList<Span> freeIntervals(Span range, const QList<Span>& busy);

// An appointment's span, when it has a start and a positive duration.
std::optional<Span> scheduleSpan(const Schedule& schedule);

// The day's segments, sorted by start; each carries its index in the list.
PomodoroSegments buildPomodoroSegments(qint64 appDate, const TimetableBlocks& blocks,
                                       const ScheduleList& schedules);

// All todos planned together by priority, sharing the segments.
TodoSegments allocateTodoSegments(qint64 appDate, const TodoList& todos,
                                  const PomodoroSegments& segments);

// One todo planned from the segment at `globalIndex` of the day's list, around
// the segments the other todos' entries in `taken` occupy.
TodoSegments allocateFromIndex(qint64 appDate, const Todo& todo, qsizetype globalIndex,
                               const PomodoroSegments& segments, const TodoSegments& taken);

// Every todo planned as if it were the only one.
TodoSegments allocateEachTodoAlone(qint64 appDate, const TodoList& todos,
                                   const PomodoroSegments& segments);

// Which work segment of the todo's category has the span of the segment at
// `globalIndex`; 0 when none does.
qint64 positionIndexOf(const Todo& todo, qsizetype globalIndex, const PomodoroSegments& segments);

// Where started todos' pomodoros were run, sorted by start.
TodoSegments buildActualSegments(const TodoList& todos);

// What the timeline draws as planned: todos dropped by the user are planned
// from where they were dropped, after everyone else.
struct DisplayedAllocation
{
    TodoSegments entries;
    // The position each dropped todo now holds; the caller stores it with the todo.
    QList<std::pair<qint64, qint64>> positions;
};
DisplayedAllocation displayedAllocation(qint64 appDate, const TodoList& todos,
                                        const PomodoroSegments& segments, const DragMap& dragMap);

// How long a finished todo actually took.
struct ActualSpan
{
    qint64 todoId = 0;
    QString todoTitle;
    QString category;
    qint64 start = 0;
    qint64 end = 0;

    friend bool operator==(const ActualSpan&, const ActualSpan&) = default;
};
QList<ActualSpan> actualSpans(const TodoList& todos);

} // namespace segments
} // namespace hourbloom
