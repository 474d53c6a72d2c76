#pragma once

#include "core/dayplan/PomodoroSegment.h"
#include "core/dayplan/TodoSegment.h"
#include "core/records/Todo.h"

#include <QObject>

namespace hourbloom {

// The day's segments and every todo's own plan on them, kept in memory for
// whoever needs them beside the timeline.
class SegmentStore final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const PomodoroSegments& pomodoroSegments() const { return m_pomodoroSegments; }
    const TodoSegments& todoSegments() const { return m_todoSegments; }

    void setPomodoroSegments(PomodoroSegments segments);
    void addTodoSegment(TodoSegment entry);
    void clearTodoSegments();
    // Each todo planned alone on the stored segments.
    void allocateTodos(const TodoList& todos, qint64 appDate);
    // What the timeline does after each change of its segments or todos: with
    // at least one work segment and one todo, the todo plans are replaced.
    void refreshFromTimeline(qint64 appDate, const TodoList& todos,
                             const PomodoroSegments& segments);

Q_SIGNALS:
    void changed();

private:
    PomodoroSegments m_pomodoroSegments;
    TodoSegments m_todoSegments;
};

} // namespace hourbloom
