#include "core/activities/ActivityOperations.h"
#include "core/activities/RowLookup.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/today/TaskService.h"
#include "core/today/TodayRows.h"

#include <QLoggingCategory>
#include <algorithm>

// The actions of the day's two tables: ticking, cancelling, estimates and
// pomodoros, priorities and places, typed titles and times, task records.
namespace hourbloom {

Q_DECLARE_LOGGING_CATEGORY(lcActivities)

namespace {

QString idText(const RecordField<qint64>& id)
{
    return id.has() ? QString::number(*id) : QStringLiteral("undefined");
}

} // namespace

Todo* ActivityOperations::foundTodo(qint64 id)
{
    Todo* t = todo(id);
    if (!t) {
        qCWarning(lcActivities).noquote() << QStringLiteral("未找到 id 为 %1 的 todo").arg(id);
    }
    return t;
}

Schedule* ActivityOperations::foundSchedule(qint64 id)
{
    Schedule* s = schedule(id);
    if (!s) {
        qCWarning(lcActivities).noquote() << QStringLiteral("未找到 id 为 %1 的 schedule").arg(id);
    }
    return s;
}

// Warns when the row has no activity id as well as when the id leads nowhere. Actions for which an
// unlinked row is ordinary, such as updateTodoEst, do the lookup themselves to avoid the warning.
Activity* ActivityOperations::sourceOf(const RecordField<qint64>& activityId)
{
    Activity* a = activityId.has() ? activity(*activityId) : nullptr;
    if (!a) {
        qCWarning(lcActivities).noquote()
            << QStringLiteral("未找到 activityId 为 %1 的 activity").arg(idText(activityId));
    }
    return a;
}

// Sets the row's status and done time, then hands the same status to the linked activity.
// Unticking gives Idle whatever the status was before, so a cancelled row does not return to
// Cancelled.
template <typename Row>
void ActivityOperations::tick(Row* row, bool done, RecordChanges& rows, ListsDelta& changed)
{
    const ActivityStatus status = done ? ActivityStatus::Done : ActivityStatus::Idle;
    row->status.set(status);
    const qint64 now = m_clock.nowMs();
    // A row ticked while another day is viewed becomes done without a time, and any earlier time
    // is cleared. The clock is read once, so the day test and the stamp agree; 1700000012345 is
    // stored as 1700000012000.
    if (done && dates::getDayStart(viewedDay()) == dates::getDayStart(now)) {
        // The viewed day at the present time of day, to the second.
        row->doneTime.set(now - now % 1000);
    } else {
        row->doneTime.clear();
    }
    rows.update(row->id.optional());
    if (row->activityId.has()) {
        setActivityStatus(*row->activityId, status, changed);
    }
}

ListsDelta ActivityOperations::updateTodoStatus(qint64 todoId, bool done)
{
    ListsDelta changed;
    Todo* t = todo(todoId);
    if (!t) {
        qCCritical(lcActivities).noquote()
            << QStringLiteral("[onUpdateTodoStatus] 错误：无法在 todoList 中找到 id 为 %1 的项目。")
                   .arg(todoId);
        return changed;
    }
    tick(t, done, changed.todos, changed);
    return changed;
}

ListsDelta ActivityOperations::updateScheduleStatus(qint64 scheduleId, bool done)
{
    ListsDelta changed;
    Schedule* s = schedule(scheduleId);
    if (!s) {
        qCCritical(lcActivities).noquote()
            << QStringLiteral(
                   "[onUpdateScheduleStatus] 错误：无法在 scheduleList 中找到 id 为 %1 的项目。")
                   .arg(scheduleId);
        return changed;
    }
    tick(s, done, changed.schedules, changed);
    return changed;
}

// Accepts null, so callers can pass a lookup result straight in. The row stays cancelled and
// reported even when its activity cannot be found, and its done time is left alone.
template <typename Row>
void ActivityOperations::cancelRow(Row* row, RecordChanges& rows, ListsDelta& changed)
{
    if (!row) {
        return;
    }
    row->status.set(ActivityStatus::Cancelled);
    rows.update(row->id.optional());
    Activity* a = sourceOf(row->activityId);
    if (!a) {
        return;
    }
    a->status.set(ActivityStatus::Cancelled);
    changed.activities.update(a->id.optional());
}

ListsDelta ActivityOperations::cancelTodo(qint64 todoId)
{
    ListsDelta changed;
    cancelRow(todo(todoId), changed.todos, changed);
    return changed;
}

ListsDelta ActivityOperations::cancelSchedule(qint64 scheduleId)
{
    ListsDelta changed;
    cancelRow(schedule(scheduleId), changed.schedules, changed);
    return changed;
}

ListsDelta ActivityOperations::suspendTodo(qint64 todoId)
{
    ListsDelta changed;
    if (const Todo* t = todo(todoId)) {
        Activity* a = t->activityId.has() ? activity(*t->activityId) : nullptr;
        if (a) {
            a->status.set(ActivityStatus::Suspended);
            changed.activities.update(a->id.optional());
            qCInfo(lcActivities).noquote()
                << QStringLiteral("Activity with id %1 status updated to suspended.").arg(*a->id);
        } else {
            qCInfo(lcActivities).noquote() << QStringLiteral("No activity found with activityId %1")
                                                  .arg(idText(t->activityId));
        }
    } else {
        qCInfo(lcActivities).noquote() << QStringLiteral("No todo found with id %1").arg(todoId);
    }
    // Also runs when the lookup above found nothing, and then removes nothing. A row without an id
    // never matches, since an empty optional is unequal to any number.
    m_todos.removeIf([&](const Todo& row) {
        const bool gone = row.id.optional() == todoId;
        if (gone) {
            changed.todos.remove(todoId);
        }
        return gone;
    });
    return changed;
}

// Appends a copy of the row's source activity; the row itself stays as it is and only the new
// activity is reported.
template <typename Row> ListsDelta ActivityOperations::repeatFromRow(const Row* row)
{
    ListsDelta changed;
    if (!row) {
        return changed;
    }
    const Activity* source = sourceOf(row->activityId);
    if (!source) {
        return changed;
    }
    // Straight into the sheet, tags kept, and no schedule row for an appointment.
    m_activities.append(copyOf(*source));
    // copyOf must have given the copy an id, because it is dereferenced here without a test.
    changed.activities.insert(*m_activities.last().id);
    return changed;
}

ListsDelta ActivityOperations::repeatTodo(qint64 todoId)
{
    return repeatFromRow(todo(todoId));
}

ListsDelta ActivityOperations::repeatSchedule(qint64 scheduleId)
{
    return repeatFromRow(schedule(scheduleId));
}

ListsDelta ActivityOperations::updateTodoEst(qint64 todoId, const QList<qint64>& estimate)
{
    ListsDelta changed;
    Todo* t = todo(todoId);
    if (!t || !arePomoCounts(estimate)) {
        return changed;
    }
    t->estPomo.set(estimate);
    changed.todos.update(todoId);
    Activity* a = t->activityId.has() ? activity(*t->activityId) : nullptr;
    if (a && estimate.size() == 1) {
        a->estPomoI.set(QString::number(estimate.first()));
        changed.activities.update(a->id.optional());
    }
    return changed;
}

ListsDelta ActivityOperations::updateTodoPomo(qint64 todoId, const QList<qint64>& real)
{
    ListsDelta changed;
    if (Todo* t = todo(todoId); t && arePomoCounts(real)) {
        t->realPomo.set(real);
        changed.todos.update(todoId);
    }
    return changed;
}

ActivityOperations::Answered<ActivityOperations::PriorityOutcome>
ActivityOperations::updateTodoPriority(qint64 todoId, qint64 priority)
{
    Answered<PriorityOutcome> result;
    const todayrows::PriorityPlan plan =
        todayrows::planPriority(todayrows::todosOfDay(m_todos, viewedDay()), todoId,
                                qBound<qint64>(0, priority, todayrows::maxPriority));
    switch (plan.outcome) {
    case todayrows::PriorityPlan::Outcome::Reserved:
        result.answer = PriorityOutcome::Reserved;
        return result;
    case todayrows::PriorityPlan::Outcome::Unchanged:
        result.answer = PriorityOutcome::Unchanged;
        return result;
    case todayrows::PriorityPlan::Outcome::Updated:
        break;
    }
    for (Todo& t : m_todos) {
        const auto it = plan.priorities.constFind(t.id.valueOr(0));
        // The has() test matters because valueOr(0) stands in for a missing id: without it, a row
        // with no id could take the priority planned for id 0.
        if (t.id.has() && it != plan.priorities.constEnd()) {
            t.priority.set(*it);
            result.changed.todos.update(*t.id);
        }
    }
    result.answer = PriorityOutcome::Updated;
    return result;
}

ListsDelta ActivityOperations::placeTodos(const QList<std::pair<qint64, qint64>>& positions)
{
    ListsDelta changed;
    // The timeline reports positions on every redraw; most change nothing.
    for (const auto& [todoId, position] : positions) {
        for (Todo& t : m_todos) {
            // assign both stores the position and tells whether to report it, so a redraw that
            // moves nothing gives an empty delta. A negative position such as -3 is stored as 0.
            // There is no break, so every row with this id is placed.
            if (t.id.optional() == todoId &&
                t.positionIndex.assign(std::max<qint64>(0, position))) {
                changed.todos.update(todoId);
            }
        }
    }
    return changed;
}

// The title is held in three places: the row, its activity and a tracked task made from the row.
// They are updated in that order, and a missing activity ends the edit after the row.
ListsDelta ActivityOperations::editScheduleTitle(qint64 scheduleId, const QString& title)
{
    ListsDelta changed;
    Schedule* s = foundSchedule(scheduleId);
    if (!s) {
        return changed;
    }
    s->activityTitle.set(title);
    changed.schedules.update(scheduleId);
    Activity* a = sourceOf(s->activityId);
    if (!a) {
        return changed;
    }
    a->title.set(title);
    changed.activities.update(a->id.optional());
    qCInfo(lcActivities).noquote()
        << QStringLiteral("已更新 schedule %1 和 activity %2 的标题为: %3")
               .arg(scheduleId)
               .arg(*a->id)
               .arg(title);
    // The task is found by the id of the row it came from, not by the row's taskId.
    m_tasks.renameTaskOfSource(scheduleId, title);
    return changed;
}

ListsDelta ActivityOperations::editTodoTitle(qint64 todoId, const QString& title)
{
    ListsDelta changed;
    Todo* t = foundTodo(todoId);
    if (!t) {
        return changed;
    }
    t->activityTitle.set(title);
    changed.todos.update(todoId);
    Activity* a = t->activityId.has() ? activity(*t->activityId) : nullptr;
    if (!a) {
        return changed;
    }
    a->title.set(title);
    changed.activities.update(a->id.optional());
    m_tasks.renameTaskOfSource(todoId, title);
    return changed;
}

ListsDelta ActivityOperations::editTodoStart(qint64 todoId, const QString& time)
{
    ListsDelta changed;
    Todo* t = foundTodo(todoId);
    if (!t) {
        return changed;
    }
    // The typed time is placed on the viewed day, which need not be today. Text that gives no
    // timestamp leaves the start time and the delta unchanged.
    if (const auto start = dates::timeStringToTimestamp(time, viewedDay())) {
        t->startTime.set(*start);
        changed.todos.update(todoId);
    }
    return changed;
}

// Empty text clears the done time, a readable time sets it on the viewed day, and other text
// returns before the row is reported. The status is not touched, so clearing the time does not
// untick the row.
template <typename Row>
void ActivityOperations::editDone(Row* row, const QString& time, RecordChanges& rows)
{
    if (time.isEmpty()) {
        row->doneTime.clear();
    } else if (const auto done = dates::timeStringToTimestamp(time, viewedDay())) {
        row->doneTime.set(*done);
    } else {
        return;
    }
    rows.update(row->id.optional());
}

ListsDelta ActivityOperations::editTodoDone(qint64 todoId, const QString& time)
{
    ListsDelta changed;
    Todo* t = foundTodo(todoId);
    if (!t) {
        return changed;
    }
    editDone(t, time, changed.todos);
    return changed;
}

ListsDelta ActivityOperations::editScheduleDone(qint64 scheduleId, const QString& time)
{
    ListsDelta changed;
    Schedule* s = foundSchedule(scheduleId);
    if (!s) {
        return changed;
    }
    editDone(s, time, changed.schedules);
    return changed;
}

// Creates the tracked task first and then writes its id to the row and the linked activity, so a
// failed creation leaves both as they were. The delta is made in here, which is why the caller
// names its list by a pointer to member instead of passing a reference.
template <typename Row>
ActivityOperations::Answered<std::optional<TrackedTask>>
ActivityOperations::convertRowToTask(Row* row, RecordChanges ListsDelta::*list)
{
    Answered<std::optional<TrackedTask>> result;
    if (!row) {
        return result;
    }
    // Requires a row that has an id; both callers look the row up by one.
    const qint64 rowId = *row->id;
    const QString title = row->activityTitle.valueOr(QString());
    constexpr bool isTodo = std::is_same_v<Row, Todo>;
    // Both branches are compiled for both row types, so the two create functions must accept the
    // same arguments.
    result.answer = isTodo
                        ? m_tasks.createTaskFromTodo(rowId, title, row->projectName.optional())
                        : m_tasks.createTaskFromSchedule(rowId, title, row->projectName.optional());
    if (!result.answer) {
        return result;
    }
    const qint64 taskId = *result.answer->id;
    row->taskId.set(taskId);
    (result.changed.*list).update(rowId);
    qCInfo(lcActivities) << (isTodo ? "onConvertTodoToTask" : "onConvertScheduleToTask") << rowId
                         << taskId;
    // A row without an activity is still converted; only this second link is left out.
    if (Activity* a = row->activityId.has() ? activity(*row->activityId) : nullptr) {
        a->taskId.set(taskId);
        result.changed.activities.update(a->id.optional());
    }
    return result;
}

ActivityOperations::Answered<std::optional<TrackedTask>>
ActivityOperations::convertTodoToTask(qint64 todoId)
{
    return convertRowToTask(todo(todoId), &ListsDelta::todos);
}

ActivityOperations::Answered<std::optional<TrackedTask>>
ActivityOperations::convertScheduleToTask(qint64 scheduleId)
{
    return convertRowToTask(schedule(scheduleId), &ListsDelta::schedules);
}

} // namespace hourbloom
