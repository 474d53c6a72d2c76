#pragma once

#include "core/dayplan/DragMap.h"
#include "core/dayplan/PomodoroSegment.h"
#include "core/dayplan/TodoSegment.h"
#include "core/records/Todo.h"

#include <optional>

namespace hourbloom {

// Dragging a planned pomodoro onto another work segment of the timeline: the
// drop target under the pointer, the check against other placed todos, and
// the drops made so far.
class TimelineDrag final
{
public:
    struct Target
    {
        qsizetype segment = -1; // index in the day's segment list
        qint64 position = 0;    // the todo's place among its category's work segments

        friend bool operator==(const Target&, const Target&) = default;
    };
    struct Drop
    {
        qint64 todoId = 0;
        qint64 positionIndex = 0;
    };

    bool isRunning() const { return m_dragged.has_value(); }
    // The planned entry being dragged.
    const std::optional<TodoSegment>& dragged() const { return m_dragged; }
    const std::optional<Target>& target() const { return m_target; }
    const DragMap& dragMap() const { return m_dragMap; }

    void press(const TodoSegment& entry);
    // The pointer is over the `k`-th work segment of `category` (in the order
    // of the day's list), or over none when `category` is empty.
    void hover(const TodoList& todos, const PomodoroSegments& segments, const QString& category,
               qsizetype k);
    // Ends the drag; the drop to store with the todo when it was accepted.
    std::optional<Drop> release(const TodoList& todos);
    void cancel();

private:
    std::optional<TodoSegment> m_dragged;
    std::optional<Target> m_target;
    DragMap m_dragMap;
};

} // namespace hourbloom
