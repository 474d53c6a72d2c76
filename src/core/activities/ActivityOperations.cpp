#include "core/activities/ActivityOperations.h"

#include "core/activities/RowLookup.h"
#include "core/activities/TagStore.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/common/IdSource.h"
#include "core/shell/AppDateService.h"
#include "core/today/TaskService.h"

#include <QLoggingCategory>
#include <functional>

// The sheet's actions and the task panel's interruption; the day's tables
// are in TodayRowActions.cpp, the automatic rules in ActivityRules.cpp.
namespace hourbloom {

Q_LOGGING_CATEGORY(lcActivities, "hourbloom.activities")

using rowlookup::findById;

namespace {

// Builds the name from the id alone: project 7 gives "项目7". Without a project id there is no
// value, and the callers then leave the field unset.
std::optional<QString> projectNameOf(const Activity& activity)
{
    if (!activity.projectId.has()) {
        return std::nullopt;
    }
    return QStringLiteral("项目") + QString::number(*activity.projectId);
}

} // namespace

ActivityOperations::ActivityOperations(ActivitySheet& activities, TodoList& todos,
                                       ScheduleList& schedules, const Clock& clock, IdSource& ids,
                                       TagStore& tags, TaskService& tasks,
                                       const AppDateService& dates)
    : m_activities(activities), m_todos(todos), m_schedules(schedules), m_clock(clock), m_ids(ids),
      m_tags(tags), m_tasks(tasks), m_dates(dates)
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

qint64 ActivityOperations::viewedDay() const
{
    return m_dates.appDateTimestamp();
}

// Builds the row without storing it; the caller appends it and notes the insert. The new id is
// also read as a time for the `idFormated` text, so the id source has to give ids that work as
// timestamps.
Todo ActivityOperations::makeTodoFromActivity(const Activity& source)
{
    Todo t;
    const qint64 id = m_ids.next();
    t.id.set(id);
    t.activityId.assignFrom(source.id);
    t.activityTitle.assignFrom(source.title);
    // An estimate is read only from text that is there and not empty. A reading of 4 becomes the
    // list [4]; no reading becomes an empty list, so the field is set in both cases.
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

// Starts from the ordinary row, then takes away two fields and adds the interruption mark. A field
// added to makeScheduleFromActivity() therefore shows up here too, unless it is cleared.
Schedule ActivityOperations::makeScheduleFromInterruptionActivity(const Activity& source)
{
    Schedule s = makeScheduleFromActivity(source);
    s.isUntaetigkeit.clear();
    s.taskId.clear();
    s.interruption.assignFrom(source.interruption);
    return s;
}

// An unknown id changes nothing and adds nothing to `changed`, so the caller can pass a delta it
// is already filling.
void ActivityOperations::setActivityStatus(qint64 activityId, ActivityStatus status,
                                           ListsDelta& changed)
{
    if (Activity* a = activity(activityId)) {
        a->status.set(status);
        changed.activities.update(activityId);
    }
}

ListsDelta ActivityOperations::addActivity(Activity added)
{
    ListsDelta changed;
    if (!added.id.has()) {
        added.id.set(m_ids.next()); // every record can be named
    }
    m_activities.append(std::move(added));
    // This reference lasts for the rest of the method because only the schedule list grows after
    // it.
    Activity& stored = m_activities.last();
    changed.activities.insert(*stored.id);
    // Only class S gets a schedule row; other activities are finished once stored.
    if (stored.activityClass.optional() != ActivityClass::S) {
        return changed;
    }
    // An appointment that starts today is under way from the moment it is added.
    const auto start = stored.dueRange.has() ? stored.dueRange->start : std::nullopt;
    // Both sides are compared as written dates, so the time of day plays no part: a start at 23:00
    // today counts as today even at 08:00. Without a start the status stays as it came.
    if (start && dates::formatAnyDate(*start) == dates::formatDateOrToday(m_clock)) {
        stored.status.set(ActivityStatus::Ongoing);
    }
    m_schedules.append(makeScheduleFromActivity(stored));
    changed.schedules.insert(*m_schedules.last().id);
    return changed;
}

// Gives the copy a fresh id and Idle status and keeps the rest, parentId included, so repeating a
// child gives another child of the same parent.
Activity ActivityOperations::copyOf(const Activity& source)
{
    // Value semantics: lists such as dueRange and tagIds are the copy's own.
    Activity copy = source;
    copy.id.set(m_ids.next());
    copy.status.set(ActivityStatus::Idle);
    return copy;
}

ListsDelta ActivityOperations::repeatActivity(qint64 activityId)
{
    const Activity* source = activity(activityId);
    if (!source) {
        return {};
    }
    // Copied by value before anything is appended, as the append may move the list's storage and
    // leave `source` dangling.
    Activity copy = copyOf(*source);
    // The tag counts are not raised for a copy, so it must not keep the tags: deleting it would
    // lower counts it had never added to.
    copy.tagIds.clear();
    return addActivity(std::move(copy));
}

ListsDelta ActivityOperations::createChildActivity(qint64 activityId)
{
    const Activity* source = activity(activityId);
    // Children go one level deep: an activity that already has a parent gets none of its own.
    if (!source || source->parentId.has()) {
        return {};
    }
    Activity copy = copyOf(*source);
    copy.tagIds.clear();
    copy.parentId.set(activityId);
    return addActivity(std::move(copy));
}

// Moves a child up to the top level by setting its parent to null; its other fields and its rows
// stay as they are.
ListsDelta ActivityOperations::increaseChildActivity(qint64 activityId)
{
    ListsDelta changed;
    if (Activity* a = activity(activityId)) {
        a->parentId.setNull();
        changed.activities.update(activityId);
    }
    return changed;
}

ListsDelta ActivityOperations::deleteActivity(qint64 activityId)
{
    QList<qint64> collected;
    std::function<void(qint64)> walk = [&](qint64 id) {
        // Stops a loop of parents, such as 1 under 2 and 2 under 1, from recursing without end.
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
    // Must come before the removal, while the tag lists can still be read. A tag carried by two of
    // the deleted activities is lowered twice.
    for (const Activity& a : std::as_const(m_activities)) {
        if (a.id.has() && collected.contains(*a.id) && a.tagIds.has()) {
            for (qint64 tagId : *a.tagIds) {
                m_tags.decrementTagCount(tagId);
            }
        }
    }
    ListsDelta changed;
    const auto removeRows = [&](auto& rows, RecordChanges& noted) {
        rows.removeIf([&](const auto& row) {
            // Rows without an activityId belong to no activity and stay.
            const bool gone = row.activityId.has() && collected.contains(*row.activityId);
            if (gone) {
                noted.remove(row.id.optional());
            }
            return gone;
        });
    };
    removeRows(m_todos, changed.todos);
    removeRows(m_schedules, changed.schedules);
    m_activities.removeIf([&](const Activity& a) {
        const bool gone = a.id.has() && collected.contains(*a.id);
        if (gone) {
            changed.activities.remove(*a.id);
        }
        return gone;
    });
    return changed;
}

ListsDelta ActivityOperations::pickActivityTodo(qint64 activityId)
{
    Activity* a = activity(activityId);
    if (!a) {
        return {};
    }
    ListsDelta changed;
    a->status.set(ActivityStatus::Ongoing);
    a->dueDate.set(m_clock.nowMs());
    changed.activities.update(activityId);
    m_todos.append(makeTodoFromActivity(*a));
    changed.todos.insert(*m_todos.last().id);
    return changed;
}

ActivityOperations::Answered<std::optional<TrackedTask>>
ActivityOperations::convertActivityToTask(qint64 activityId)
{
    Answered<std::optional<TrackedTask>> result;
    Activity* a = activity(activityId);
    if (!a) {
        return result;
    }
    result.answer = m_tasks.createTaskFromActivity(activityId, a->title.valueOr(QString()));
    // The activity is linked and reported only if the service made a task; otherwise the sheet
    // stays untouched and the answer empty.
    if (result.answer) {
        a->taskId.set(*result.answer->id);
        result.changed.activities.update(activityId);
    }
    return result;
}

ActivityOperations::Answered<std::optional<ActivityOperations::TypeChange>>
ActivityOperations::togglePomoType(qint64 activityId)
{
    Answered<std::optional<TypeChange>> result;
    for (Todo& t : m_todos) {
        if (t.activityId.optional() == activityId) {
            t.positionIndex.clear();
            result.changed.todos.update(t.id.optional());
            break;
        }
    }
    Activity* a = activity(activityId);
    if (!a) {
        qCInfo(lcActivities).noquote() << QStringLiteral("没有找到ID为%1的活动").arg(activityId);
        return result;
    }
    if (a->activityClass.optional() == ActivityClass::S) {
        qCInfo(lcActivities).noquote()
            << QStringLiteral("ID为%1的活动是S类型，不能修改番茄类型").arg(activityId);
        return result;
    }
    // The kinds go round in a ring: Tomato, Grape, Cherry and back to Tomato. The effective type
    // is the starting point, so the old type in the answer may differ from the stored field.
    const PomoType oldType = a->effectivePomoType();
    const PomoType newType = oldType == PomoType::Tomato  ? PomoType::Grape
                             : oldType == PomoType::Grape ? PomoType::Cherry
                                                          : PomoType::Tomato;
    a->pomoType.set(newType);
    // Cherry comes with a fixed estimate of "4"; a change to another kind drops whatever estimate
    // was there.
    if (newType == PomoType::Cherry) {
        a->estPomoI.set(QStringLiteral("4"));
    } else {
        a->estPomoI.clear();
    }
    result.changed.activities.update(activityId);
    result.answer = TypeChange{oldType, newType};
    return result;
}

// Replaces the whole record, not single fields: whatever `edited` lacks is lost from the stored
// activity, so the caller should start from a full copy.
ActivityOperations::TypedEdit ActivityOperations::updateActivity(const Activity& edited)
{
    TypedEdit result;
    if (!edited.id.has()) {
        return result;
    }
    Activity* a = activity(*edited.id);
    if (!a) {
        return result;
    }
    // Compared before the overwrite; afterwards the two parents would be equal every time.
    result.inPlace = a->parentId == edited.parentId;
    *a = edited;
    result.changed.activities.update(*edited.id);
    return result;
}

ListsDelta ActivityOperations::addActivityTags(qint64 activityId, const QList<qint64>& tagIds,
                                               const std::optional<QString>& title)
{
    ListsDelta changed;
    Activity* a = activity(activityId);
    if (!a) {
        return changed;
    }
    if (title) {
        a->title.set(*title);
    }
    QList<qint64> ids = a->tagIds.valueOr({});
    for (qint64 id : tagIds) {
        // Checked against the growing list, so repeats in the request count once: adding 3, 5, 5
        // to an activity tagged 3 gives 3, 5 and raises only the count of 5.
        if (!ids.contains(id)) {
            ids.append(id);
            m_tags.incrementTagCount(id);
        }
    }
    // An activity with no tags keeps the field unset instead of storing an empty list;
    // removeActivityTag() clears it for the same end.
    if (!ids.isEmpty()) {
        a->tagIds.set(ids);
    }
    changed.activities.update(activityId);
    return changed;
}

ListsDelta ActivityOperations::removeActivityTag(qint64 activityId, qint64 tagId)
{
    ListsDelta changed;
    Activity* a = activity(activityId);
    // A tag the activity does not carry ends the call here, so its count is not lowered for
    // nothing.
    if (!a || !a->tagIds.has() || !a->tagIds->contains(tagId)) {
        return changed;
    }
    QList<qint64> ids = *a->tagIds;
    ids.removeAll(tagId);
    if (ids.isEmpty()) {
        a->tagIds.clear();
    } else {
        a->tagIds.set(ids);
    }
    m_tags.decrementTagCount(tagId);
    changed.activities.update(activityId);
    return changed;
}

// The list changes stay empty, as the work happens in the task service and the sheet is not
// touched.
ActivityOperations::Answered<std::optional<TrackedTask>>
ActivityOperations::trackMeeting(const QString& uid, qint64 instanceMs, const QString& title)
{
    Answered<std::optional<TrackedTask>> result;
    result.answer = m_tasks.trackMeeting(uid, instanceMs, title);
    return result;
}

ActivityOperations::Answered<std::optional<InterruptionRecord>>
ActivityOperations::recordInterruption(qint64 taskId, const QString& description,
                                       InterruptionClass interruptionClass,
                                       std::optional<ActivityClass> asActivity,
                                       std::optional<qint64> dueDate)
{
    // The task record and the sheet have one writer each; the owner of the
    // lists makes the two writes one action.
    Answered<std::optional<InterruptionRecord>> result;
    result.answer =
        m_tasks.addInterruptionRecord(taskId, description, interruptionClass, asActivity);
    // A record without a wished-for activity is a complete result: the answer is filled and the
    // lists are unchanged.
    if (!result.answer || !asActivity) {
        return result;
    }
    const auto made =
        m_tasks.createActivityFromInterruption(taskId, *result.answer->id, *asActivity, dueDate);
    // The interruption record is already stored at this point, so the answer keeps it even though
    // no activity came of it.
    if (!made) {
        return result;
    }
    m_activities.append(*made);
    result.changed.activities.insert(made->id.optional());
    // As in addActivity(), only class S gets a schedule row, here in the interruption form.
    if (*asActivity != ActivityClass::S) {
        return result;
    }
    const Schedule row = makeScheduleFromInterruptionActivity(*made);
    qCInfo(lcActivities) << "interruption object:" << row.toJson();
    m_schedules.append(row);
    result.changed.schedules.insert(*row.id);
    qCInfo(lcActivities) << "push" << row.activityTitle.valueOr(QString());
    return result;
}

} // namespace hourbloom
