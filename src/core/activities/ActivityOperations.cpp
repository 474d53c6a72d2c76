#include "core/activities/ActivityOperations.h"

#include "core/activities/RowLookup.h"
#include "core/activities/TagStore.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/common/IdSource.h"
#include "core/today/TaskService.h"

#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <functional>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcActivities, "hourbloom.activities")

using rowlookup::findById;
using rowlookup::rowOf;

namespace {

std::optional<QString> projectNameOf(const Activity& activity)
{
    if (!activity.projectId.has()) {
        return std::nullopt;
    }
    return QStringLiteral("项目") + QString::number(*activity.projectId);
}

QString idText(const RecordField<qint64>& id)
{
    return id.has() ? QString::number(*id) : QStringLiteral("undefined");
}

} // namespace

ActivityOperations::ActivityOperations(ActivitySheet& activities, TodoList& todos,
                                       ScheduleList& schedules, const Clock& clock, IdSource& ids,
                                       TagStore& tags, TaskService& tasks)
    : m_activities(activities), m_todos(todos), m_schedules(schedules), m_clock(clock), m_ids(ids),
      m_tags(tags), m_tasks(tasks)
{
}

Activity* ActivityOperations::activity(qint64 id)
{
    return findById(m_activities, id);
}

Todo* ActivityOperations::todo(qint64 id)
{
    return findById(m_todos, id);
}

Schedule* ActivityOperations::schedule(qint64 id)
{
    return findById(m_schedules, id);
}

Activity ActivityOperations::newAppointment()
{
    Activity a;
    a.id.set(m_ids.next());
    a.activityClass.set(ActivityClass::S);
    a.title.set(QString());
    a.dueRange.set(DueRange{std::nullopt, QString()});
    a.status.set(ActivityStatus::Idle);
    a.parentId.setNull();
    return a;
}

Activity ActivityOperations::newIdlePeriod()
{
    Activity a = newAppointment();
    a.dueRange.set(DueRange{m_clock.nowMs(), QString()});
    a.isUntaetigkeit.set(true);
    return a;
}

Activity ActivityOperations::newTodoActivity()
{
    Activity a;
    a.id.set(m_ids.next());
    a.activityClass.set(ActivityClass::T);
    a.title.set(QString());
    a.estPomoI.set(QString());
    a.pomoType.set(PomoType::Tomato);
    a.status.set(ActivityStatus::Idle);
    a.dueDate.set(m_clock.nowMs());
    a.parentId.setNull();
    return a;
}

Todo ActivityOperations::makeTodoFromActivity(const Activity& source)
{
    Todo t;
    const qint64 id = m_ids.next();
    t.id.set(id);
    t.activityId.assignFrom(source.id);
    t.activityTitle.assignFrom(source.title);
    const auto estimate = source.estPomoI.has() && !source.estPomoI->isEmpty()
                              ? estimateFromText(*source.estPomoI)
                              : std::nullopt;
    t.estPomo.set(estimate ? QList<qint64>{*estimate} : QList<qint64>{});
    t.status.set(ActivityStatus::Ongoing);
    t.pomoType.assignFrom(source.pomoType);
    if (const auto project = projectNameOf(source)) {
        t.projectName.set(*project);
    }
    t.priority.set(0);
    t.idFormated.set(dates::formatShortDateTime(id));
    t.taskId.assignFrom(source.taskId);
    return t;
}

Schedule ActivityOperations::makeScheduleFromActivity(const Activity& source)
{
    Schedule s;
    s.id.set(m_ids.next());
    s.activityId.assignFrom(source.id);
    s.activityTitle.assignFrom(source.title);
    s.activityDueRange.set(source.dueRange.valueOr(DueRange{}));
    s.status.set(ActivityStatus::Idle);
    if (const auto project = projectNameOf(source)) {
        s.projectName.set(*project);
    }
    s.location.set(source.location.valueOr(QString()));
    s.isUntaetigkeit.set(source.isUntaetigkeit.valueOr(false));
    s.taskId.assignFrom(source.taskId);
    return s;
}

Schedule ActivityOperations::makeScheduleFromInterruptionActivity(const Activity& source)
{
    Schedule s = makeScheduleFromActivity(source);
    s.isUntaetigkeit.clear();
    s.taskId.clear();
    s.interruption.assignFrom(source.interruption);
    return s;
}

void ActivityOperations::addActivity(Activity added)
{
    m_activities.append(std::move(added));
    Activity& stored = m_activities.last();
    if (stored.activityClass.optional() != ActivityClass::S) {
        return;
    }
    // An appointment that starts today is under way from the moment it is added.
    const auto start = stored.dueRange.has() ? stored.dueRange->start : std::nullopt;
    if (start && dates::formatAnyDate(*start) == dates::formatDateOrToday(m_clock)) {
        stored.status.set(ActivityStatus::Ongoing);
    }
    m_schedules.append(makeScheduleFromActivity(stored));
}

Activity ActivityOperations::copyOf(const Activity& source)
{
    // Value semantics: lists such as dueRange and tagIds are the copy's own.
    Activity copy = source;
    copy.id.set(m_ids.next());
    copy.status.set(ActivityStatus::Idle);
    return copy;
}

void ActivityOperations::repeatActivity(qint64 activityId)
{
    const Activity* source = activity(activityId);
    if (!source) {
        return;
    }
    Activity copy = copyOf(*source);
    copy.tagIds.clear();
    addActivity(std::move(copy));
}

void ActivityOperations::createChildActivity(qint64 activityId)
{
    const Activity* source = activity(activityId);
    if (!source || source->parentId.has()) {
        return;
    }
    Activity copy = copyOf(*source);
    copy.tagIds.clear();
    copy.parentId.set(activityId);
    addActivity(std::move(copy));
}

void ActivityOperations::promoteChildActivity(qint64 activityId)
{
    if (Activity* a = activity(activityId)) {
        a->parentId.setNull();
    }
}

template <typename Row> void ActivityOperations::repeatFromRow(const Row* row)
{
    if (!row) {
        return;
    }
    const Activity* source = row->activityId.has() ? activity(*row->activityId) : nullptr;
    if (!source) {
        qCWarning(lcActivities).noquote()
            << QStringLiteral("未找到 activityId 为 %1 的 activity").arg(idText(row->activityId));
        return;
    }
    // Straight into the sheet, tags kept, and no schedule row for an appointment.
    m_activities.append(copyOf(*source));
}

void ActivityOperations::repeatFromTodayRow(RowList list, qint64 rowId)
{
    if (list == RowList::Todos) {
        repeatFromRow(todo(rowId));
    } else {
        repeatFromRow(schedule(rowId));
    }
}

void ActivityOperations::deleteActivitySubtree(qint64 activityId)
{
    QList<qint64> collected;
    std::function<void(qint64)> walk = [&](qint64 id) {
        if (collected.contains(id)) {
            return;
        }
        collected.append(id);
        for (const Activity& a : std::as_const(m_activities)) {
            if (a.parentId.optional() == id && a.id.has()) {
                walk(*a.id);
            }
        }
    };
    walk(activityId);
    for (const Activity& a : std::as_const(m_activities)) {
        if (a.id.has() && collected.contains(*a.id) && a.tagIds.has()) {
            for (qint64 tagId : *a.tagIds) {
                m_tags.decrementTagCount(tagId);
            }
        }
    }
    const auto collectedRow = [&](const auto& row) {
        return row.activityId.has() && collected.contains(*row.activityId);
    };
    m_todos.removeIf(collectedRow);
    m_schedules.removeIf(collectedRow);
    m_activities.removeIf(
        [&](const Activity& a) { return a.id.has() && collected.contains(*a.id); });
}

void ActivityOperations::pickActivityToToday(qint64 activityId)
{
    Activity* a = activity(activityId);
    if (!a) {
        return;
    }
    a->status.set(ActivityStatus::Ongoing);
    a->dueDate.set(m_clock.nowMs());
    m_todos.append(makeTodoFromActivity(*a));
}

std::optional<ActivityOperations::TypeChange> ActivityOperations::togglePomoType(qint64 activityId)
{
    Activity* a = activity(activityId);
    if (!a) {
        qCInfo(lcActivities).noquote() << QStringLiteral("没有找到ID为%1的活动").arg(activityId);
        return std::nullopt;
    }
    if (a->activityClass.optional() == ActivityClass::S) {
        qCInfo(lcActivities).noquote()
            << QStringLiteral("ID为%1的活动是S类型，不能修改番茄类型").arg(activityId);
        return std::nullopt;
    }
    const PomoType oldType = a->effectivePomoType();
    const PomoType newType = oldType == PomoType::Tomato  ? PomoType::Grape
                             : oldType == PomoType::Grape ? PomoType::Cherry
                                                          : PomoType::Tomato;
    a->pomoType.set(newType);
    if (newType == PomoType::Cherry) {
        a->estPomoI.set(QStringLiteral("4"));
    } else {
        a->estPomoI.clear();
    }
    return TypeChange{oldType, newType};
}

void ActivityOperations::updateTodoEstimate(qint64 todoId, const QList<qint64>& estimate)
{
    Todo* t = todo(todoId);
    if (!t || !arePomoCounts(estimate)) {
        return;
    }
    t->estPomo.set(estimate);
    Activity* a = t->activityId.has() ? activity(*t->activityId) : nullptr;
    if (a && estimate.size() == 1) {
        a->estPomoI.set(QString::number(estimate.first()));
    }
}

void ActivityOperations::setTodoRealPomo(qint64 todoId, const QList<qint64>& real)
{
    if (Todo* t = todo(todoId); t && arePomoCounts(real)) {
        t->realPomo.set(real);
    }
}

void ActivityOperations::setActivityStatus(qint64 activityId, ActivityStatus status)
{
    if (Activity* a = activity(activityId)) {
        a->status.set(status);
    }
}

template <typename Row> void ActivityOperations::tick(Row* row, bool done, qint64 viewedDay)
{
    const ActivityStatus status = done ? ActivityStatus::Done : ActivityStatus::Idle;
    row->status.set(status);
    const qint64 now = m_clock.nowMs();
    if (done && dates::getDayStart(viewedDay) == dates::getDayStart(now)) {
        // The viewed day at the present time of day, to the second.
        row->doneTime.set(now - now % 1000);
    } else {
        row->doneTime.clear();
    }
    if (row->activityId.has()) {
        setActivityStatus(*row->activityId, status);
    }
}

void ActivityOperations::updateTodoStatus(qint64 todoId, bool done, qint64 viewedDay)
{
    Todo* t = todo(todoId);
    if (!t) {
        qCCritical(lcActivities).noquote()
            << QStringLiteral("[onUpdateTodoStatus] 错误：无法在 todoList 中找到 id 为 %1 的项目。")
                   .arg(todoId);
        return;
    }
    tick(t, done, viewedDay);
}

void ActivityOperations::updateScheduleStatus(qint64 scheduleId, bool done, qint64 viewedDay)
{
    Schedule* s = schedule(scheduleId);
    if (!s) {
        qCCritical(lcActivities).noquote()
            << QStringLiteral(
                   "[onUpdateScheduleStatus] 错误：无法在 scheduleList 中找到 id 为 %1 的项目。")
                   .arg(scheduleId);
        return;
    }
    tick(s, done, viewedDay);
}

template <typename Row> void ActivityOperations::cancelRow(Row* row)
{
    if (!row) {
        return;
    }
    row->status.set(ActivityStatus::Cancelled);
    Activity* a = row->activityId.has() ? activity(*row->activityId) : nullptr;
    if (!a) {
        qCWarning(lcActivities).noquote()
            << QStringLiteral("未找到 activityId 为 %1 的 activity").arg(idText(row->activityId));
        return;
    }
    a->status.set(ActivityStatus::Cancelled);
}

void ActivityOperations::cancelTodo(qint64 todoId)
{
    cancelRow(todo(todoId));
}

void ActivityOperations::cancelSchedule(qint64 scheduleId)
{
    cancelRow(schedule(scheduleId));
}

void ActivityOperations::suspendTodo(qint64 todoId)
{
    if (const Todo* t = todo(todoId)) {
        Activity* a = t->activityId.has() ? activity(*t->activityId) : nullptr;
        if (a) {
            a->status.set(ActivityStatus::Suspended);
            qCInfo(lcActivities).noquote()
                << QStringLiteral("Activity with id %1 status updated to suspended.").arg(*a->id);
        } else {
            qCInfo(lcActivities).noquote() << QStringLiteral("No activity found with activityId %1")
                                                  .arg(idText(t->activityId));
        }
    } else {
        qCInfo(lcActivities).noquote() << QStringLiteral("No todo found with id %1").arg(todoId);
    }
    m_todos.removeIf([todoId](const Todo& row) { return row.id.optional() == todoId; });
}

void ActivityOperations::editScheduleTitle(qint64 scheduleId, const QString& title)
{
    Schedule* s = schedule(scheduleId);
    if (!s) {
        qCWarning(lcActivities).noquote()
            << QStringLiteral("未找到 id 为 %1 的 schedule").arg(scheduleId);
        return;
    }
    s->activityTitle.set(title);
    Activity* a = s->activityId.has() ? activity(*s->activityId) : nullptr;
    if (!a) {
        qCWarning(lcActivities).noquote()
            << QStringLiteral("未找到 activityId 为 %1 的 activity").arg(idText(s->activityId));
        return;
    }
    a->title.set(title);
    qCInfo(lcActivities).noquote()
        << QStringLiteral("已更新 schedule %1 和 activity %2 的标题为: %3")
               .arg(scheduleId)
               .arg(*a->id)
               .arg(title);
    m_tasks.renameTaskOfSource(scheduleId, title);
}

void ActivityOperations::editTodoTitle(qint64 todoId, const QString& title)
{
    Todo* t = todo(todoId);
    if (!t) {
        qCWarning(lcActivities).noquote() << QStringLiteral("未找到 id 为 %1 的 todo").arg(todoId);
        return;
    }
    t->activityTitle.set(title);
    Activity* a = t->activityId.has() ? activity(*t->activityId) : nullptr;
    if (!a) {
        return;
    }
    a->title.set(title);
    m_tasks.renameTaskOfSource(todoId, title);
}

void ActivityOperations::editTodoStart(qint64 todoId, const QString& time, qint64 viewedDay)
{
    Todo* t = todo(todoId);
    if (!t) {
        qCWarning(lcActivities).noquote() << QStringLiteral("未找到 id 为 %1 的 todo").arg(todoId);
        return;
    }
    if (const auto start = dates::timeStringToTimestamp(time, viewedDay)) {
        t->startTime.set(*start);
    }
}

template <typename Row>
void ActivityOperations::editDone(Row* row, const QString& time, qint64 viewedDay)
{
    if (time.isEmpty()) {
        row->doneTime.clear();
    } else if (const auto done = dates::timeStringToTimestamp(time, viewedDay)) {
        row->doneTime.set(*done);
    }
}

void ActivityOperations::editTodoDone(qint64 todoId, const QString& time, qint64 viewedDay)
{
    Todo* t = todo(todoId);
    if (!t) {
        qCWarning(lcActivities).noquote() << QStringLiteral("未找到 id 为 %1 的 todo").arg(todoId);
        return;
    }
    editDone(t, time, viewedDay);
}

void ActivityOperations::editScheduleDone(qint64 scheduleId, const QString& time, qint64 viewedDay)
{
    Schedule* s = schedule(scheduleId);
    if (!s) {
        qCWarning(lcActivities).noquote()
            << QStringLiteral("未找到 id 为 %1 的 schedule").arg(scheduleId);
        return;
    }
    editDone(s, time, viewedDay);
}

template <typename Row> void ActivityOperations::linkTask(const Row* row, qint64 taskId)
{
    Activity* a = row && row->activityId.has() ? activity(*row->activityId) : nullptr;
    if (a) {
        a->taskId.set(taskId);
    }
}

void ActivityOperations::linkRowTask(RowList list, qint64 rowId, qint64 taskId)
{
    if (list == RowList::Todos) {
        qCInfo(lcActivities) << "onConvertTodoToTask" << rowId << taskId;
        linkTask(todo(rowId), taskId);
    } else {
        qCInfo(lcActivities) << "onConvertScheduleToTask" << rowId << taskId;
        linkTask(schedule(rowId), taskId);
    }
}

} // namespace hourbloom
