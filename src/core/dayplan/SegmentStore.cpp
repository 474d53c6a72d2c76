#include "core/dayplan/SegmentStore.h"

#include "core/dayplan/SegmentPlanner.h"

#include <algorithm>

namespace hourbloom {

void SegmentStore::setPomodoroSegments(PomodoroSegments segments)
{
    m_pomodoroSegments = std::move(segments);
    Q_EMIT changed();
}

void SegmentStore::addTodoSegment(TodoSegment entry)
{
    m_todoSegments.append(std::move(entry));
    Q_EMIT changed();
}

void SegmentStore::clearTodoSegments()
{
    m_todoSegments.clear();
    Q_EMIT changed();
}

void SegmentStore::allocateTodos(const TodoList& todos, qint64 appDate)
{
    m_todoSegments = segments::allocateEachTodoAlone(appDate, todos, m_pomodoroSegments);
    Q_EMIT changed();
}

void SegmentStore::refreshFromTimeline(qint64 appDate, const TodoList& todos,
                                       const PomodoroSegments& segments)
{
    const bool anyWork = std::any_of(segments.cbegin(), segments.cend(),
                                     [](const PomodoroSegment& s) { return s.isWork(); });
    if (!anyWork || todos.isEmpty()) {
        return;
    }
    m_todoSegments = segments::allocateEachTodoAlone(appDate, todos, segments);
    Q_EMIT changed();
}

} // namespace hourbloom
