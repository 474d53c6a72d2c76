#pragma once

#include "core/records/Activity.h"
#include "core/records/ListsDelta.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"
#include "core/today/InterruptionRecord.h"
#include "core/today/TrackedTask.h"

#include <optional>

namespace hourbloom {

class AppDateService;
class Clock;
class IdSource;
class TagStore;
class TaskService;

// Every change to activities and their today rows, on the three lists the
// home page owns, one function per event its views send (named after it).
// Each says what it changed; nothing here saves the lists, their owner does
// after each change. Tag counts and task records change through their own
// owners; a row's day is the one on show.
class ActivityOperations final
{
public:
    ActivityOperations(ActivitySheet& activities, TodoList& todos, ScheduleList& schedules,
                       const Clock& clock, IdSource& ids, TagStore& tags, TaskService& tasks,
                       const AppDateService& dates);

    // What an action changed, and what it answers.
    template <typename Answer> struct Answered
    {
        ListsDelta changed;
        Answer answer{};
    };
    // An edit of one activity's own fields, as typed into the sheet: its
    // write may wait for the typing to pause.
    struct TypedEdit
    {
        ListsDelta changed;
        bool inPlace = false; // the activity stays where it was (same parent)
    };

    // The sheet.
    ListsDelta addActivity(Activity activity);
    ListsDelta pickActivityTodo(qint64 activityId);
    // "追踪任务": a task record made for the activity and linked.
    Answered<std::optional<TrackedTask>> convertActivityToTask(qint64 activityId);
    ListsDelta deleteActivity(qint64 activityId);
    struct TypeChange
    {
        PomoType oldType;
        PomoType newType;
    };
    // The activity's todo lets go of its place on the timeline: another type
    // lives on other segments.
    Answered<std::optional<TypeChange>> togglePomoType(qint64 activityId);
    ListsDelta repeatActivity(qint64 activityId);
    ListsDelta createChildActivity(qint64 activityId);
    ListsDelta increaseChildActivity(qint64 activityId);
    // The activity as it now is.
    TypedEdit updateActivity(const Activity& activity);
    // Tags given to an activity (from the tag dialog or the picker): new ones
    // are appended and their counts raised; the title typed so far with them.
    ListsDelta addActivityTags(qint64 activityId, const QList<qint64>& tagIds,
                               const std::optional<QString>& title = std::nullopt);
    // A closed chip: the tag removed and its count lowered.
    ListsDelta removeActivityTag(qint64 activityId, qint64 tagId);

    // The day's tables. Ticking a row done (true) or not (false).
    ListsDelta updateTodoStatus(qint64 todoId, bool done);
    ListsDelta updateScheduleStatus(qint64 scheduleId, bool done);
    ListsDelta suspendTodo(qint64 todoId);
    ListsDelta cancelTodo(qint64 todoId);
    ListsDelta cancelSchedule(qint64 scheduleId);
    ListsDelta repeatTodo(qint64 todoId);
    ListsDelta repeatSchedule(qint64 scheduleId);
    ListsDelta updateTodoEst(qint64 todoId, const QList<qint64>& estimate);
    ListsDelta updateTodoPomo(qint64 todoId, const QList<qint64>& real);
    // A priority typed for a todo of the day on show, with the ranks renumbered.
    enum class PriorityOutcome
    {
        Updated,
        Unchanged,
        Reserved, // a done todo holds that rank
    };
    Answered<PriorityOutcome> updateTodoPriority(qint64 todoId, qint64 priority);
    // Where the timeline placed todos: todo id and position among the work
    // segments of its category.
    ListsDelta placeTodos(const QList<std::pair<qint64, qint64>>& positions);
    ListsDelta editTodoTitle(qint64 todoId, const QString& title);
    ListsDelta editScheduleTitle(qint64 scheduleId, const QString& title);
    ListsDelta editTodoStart(qint64 todoId, const QString& time);
    ListsDelta editTodoDone(qint64 todoId, const QString& time);
    ListsDelta editScheduleDone(qint64 scheduleId, const QString& time);
    // "追踪任务": a task record made for the row and linked to it and its activity.
    Answered<std::optional<TrackedTask>> convertTodoToTask(qint64 todoId);
    Answered<std::optional<TrackedTask>> convertScheduleToTask(qint64 scheduleId);
    // "追踪任务" on a subscribed calendar's meeting: its task record; no list changes.
    Answered<std::optional<TrackedTask>> trackMeeting(const QString& uid, qint64 instanceMs,
                                                      const QString& title);

    // The task panel: an interruption noted in a task record and, when asked
    // for, turned into an activity (an appointment with its schedule row). The
    // record as it was stored, or nothing.
    Answered<std::optional<InterruptionRecord>>
    recordInterruption(qint64 taskId, const QString& description,
                       InterruptionClass interruptionClass, std::optional<ActivityClass> asActivity,
                       std::optional<qint64> dueDate);

    // The automatic rules.
    ListsDelta syncRowsFromActivities();
    ListsDelta applyStartTimeStatus();
    // A new day: what was left open is delayed.
    ListsDelta rollOverDay(qint64 newDay);

private:
    Activity* activity(qint64 id);
    Todo* todo(qint64 id);
    Schedule* schedule(qint64 id);
    // The same, saying in the log when it is not there.
    Todo* foundTodo(qint64 id);
    Schedule* foundSchedule(qint64 id);
    Activity* sourceOf(const RecordField<qint64>& activityId);
    qint64 viewedDay() const;
    Todo makeTodoFromActivity(const Activity& activity);
    Schedule makeScheduleFromActivity(const Activity& activity);
    Schedule makeScheduleFromInterruptionActivity(const Activity& activity);
    void setActivityStatus(qint64 activityId, ActivityStatus status, ListsDelta& changed);
    Activity copyOf(const Activity& source);
    template <typename Row>
    void tick(Row* row, bool done, RecordChanges& rows, ListsDelta& changed);
    template <typename Row> void cancelRow(Row* row, RecordChanges& rows, ListsDelta& changed);
    template <typename Row> ListsDelta repeatFromRow(const Row* row);
    template <typename Row> void editDone(Row* row, const QString& time, RecordChanges& rows);
    template <typename Row>
    Answered<std::optional<TrackedTask>> convertRowToTask(Row* row,
                                                          RecordChanges ListsDelta::*list);

    ActivitySheet& m_activities;
    TodoList& m_todos;
    ScheduleList& m_schedules;
    const Clock& m_clock;
    IdSource& m_ids;
    TagStore& m_tags;
    TaskService& m_tasks;
    const AppDateService& m_dates;
};

} // namespace hourbloom
