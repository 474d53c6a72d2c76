#pragma once

#include "core/records/Activity.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"

#include <optional>

namespace hourbloom {

class Clock;
class IdSource;
class TagStore;
class TaskService;

// Every change to activities and their today rows, on the three lists the
// home view owns. Nothing here saves the lists; the owner does after each change.
// Tag counts and task titles change through their own owners.
class ActivityOperations final
{
public:
    ActivityOperations(ActivitySheet& activities, TodoList& todos, ScheduleList& schedules,
                       const Clock& clock, IdSource& ids, TagStore& tags, TaskService& tasks);

    // Which of the day's lists a row is in.
    enum class RowList
    {
        Todos,
        Schedules,
    };

    // New activities of the sheet's three add buttons.
    Activity newAppointment();
    Activity newIdlePeriod();
    Activity newTodoActivity();

    Todo makeTodoFromActivity(const Activity& activity);
    Schedule makeScheduleFromActivity(const Activity& activity);
    Schedule makeScheduleFromInterruptionActivity(const Activity& activity);

    void addActivity(Activity activity);
    void repeatActivity(qint64 activityId);
    void createChildActivity(qint64 activityId);
    void promoteChildActivity(qint64 activityId);
    void repeatFromTodayRow(RowList list, qint64 rowId);
    void deleteActivitySubtree(qint64 activityId);
    void pickActivityToToday(qint64 activityId);

    struct TypeChange
    {
        PomoType oldType;
        PomoType newType;
    };
    std::optional<TypeChange> togglePomoType(qint64 activityId);
    void updateTodoEstimate(qint64 todoId, const QList<qint64>& estimate);
    void setTodoRealPomo(qint64 todoId, const QList<qint64>& real);

    // Ticking a row done (true) or not (false); `viewedDay` is any time on the day on show.
    void updateTodoStatus(qint64 todoId, bool done, qint64 viewedDay);
    void updateScheduleStatus(qint64 scheduleId, bool done, qint64 viewedDay);
    void cancelTodo(qint64 todoId);
    void cancelSchedule(qint64 scheduleId);
    void suspendTodo(qint64 todoId);

    void editScheduleTitle(qint64 scheduleId, const QString& title);
    void editTodoTitle(qint64 todoId, const QString& title);
    void editTodoStart(qint64 todoId, const QString& time, qint64 viewedDay);
    void editTodoDone(qint64 todoId, const QString& time, qint64 viewedDay);
    void editScheduleDone(qint64 scheduleId, const QString& time, qint64 viewedDay);
    void linkRowTask(RowList list, qint64 rowId, qint64 taskId);

    // The automatic rules. The first two tell which lists they changed:
    // bit 1 activities, bit 2 todos, bit 4 schedules.
    unsigned syncRowsFromActivities();
    unsigned applyStartTimeStatus();
    void rollOverDay(qint64 newDay);

private:
    Activity* activity(qint64 id);
    Todo* todo(qint64 id);
    Schedule* schedule(qint64 id);
    void setActivityStatus(qint64 activityId, ActivityStatus status);
    Activity copyOf(const Activity& source);
    template <typename Row> void tick(Row* row, bool done, qint64 viewedDay);
    template <typename Row> void cancelRow(Row* row);
    template <typename Row> void repeatFromRow(const Row* row);
    template <typename Row> void editDone(Row* row, const QString& time, qint64 viewedDay);
    template <typename Row> void linkTask(const Row* row, qint64 taskId);

    ActivitySheet& m_activities;
    TodoList& m_todos;
    ScheduleList& m_schedules;
    const Clock& m_clock;
    IdSource& m_ids;
    TagStore& m_tags;
    TaskService& m_tasks;
};

} // namespace hourbloom
