/*
 * Creates, rates, interrupts and renames task records held as one JSON array in a key-value store.
 * Changes pass from readTasks through an edit of the array to writeTasks, which announces a
 * successful save with changed(). Edits by record id go through updateTask and a callback, while
 * new records are filled in by createTask and appended by saveTask. New records and observations
 * take their ids from the shared IdSource.
 */
#include "core/today/TaskService.h"

#include "core/common/CheckedNumber.h"
#include "core/common/IdSource.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcTasks, "hourbloom.tasks")

namespace {

// Gives the position of the first entry with that id, or -1. An entry that is no object is looked
// at as an empty one but still counted, so the position fits the stored array.
qsizetype indexOf(const QJsonArray& tasks, qint64 taskId)
{
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (checked::integer(tasks[i].toObject().value(QLatin1String("id"))) == taskId) {
            return i;
        }
    }
    return -1;
}

// Trimming comes before the cut, so blanks at the start do not use up the 40 characters.
QString shortText(const QString& text)
{
    return text.trimmed().left(TaskService::maxDescriptionLength);
}

} // namespace

TaskService::TaskService(KeyValueStore& store, IdSource& ids, QObject* parent)
    : QObject(parent), m_store(store), m_ids(ids)
{
}

// Nothing means the list could not be read or parsed; an empty array means nothing is stored yet.
// Callers must keep the two apart: treating a failed read as empty would let the next write
// replace the whole list with a single record.
std::optional<QJsonArray> TaskService::readTasks() const
{
    const StoreRead read = m_store.read(StorageKeys::TASK);
    if (read.failed()) {
        return std::nullopt;
    }
    if (!read.hasText()) {
        return QJsonArray();
    }
    const QString text = read.text();
    QString error;
    const auto value = json::parse(text, &error);
    // Valid JSON that is not an array is refused like a parse error; only the logged message
    // differs.
    if (!value || !value->isArray()) {
        qCCritical(lcTasks).noquote()
            << QStringLiteral("加载数据时出错: ") +
                   (value ? QStringLiteral("the task list is not a list") : error);
        keepAsideUnreadable(m_store, StorageKeys::TASK, text);
        return std::nullopt;
    }
    return value->toArray();
}

// The signal comes after the save, so a directly connected slot that calls getTask reads the new
// list. A failed save returns false and emits nothing.
bool TaskService::writeTasks(const QJsonArray& tasks)
{
    if (const StoreResult saved = saveTasks(m_store, tasks); !saved) {
        qCCritical(lcTasks).noquote() << "Failed to save the task records:" << saved.error;
        return false;
    }
    Q_EMIT changed();
    return true;
}

// An unreadable list and an unknown id both give nothing. The result is a parsed copy, so changes
// to it reach the store only through updateTask.
std::optional<TrackedTask> TaskService::getTask(qint64 taskId) const
{
    const auto tasks = readTasks();
    const qsizetype at = tasks ? indexOf(*tasks, taskId) : -1;
    return at < 0 ? std::nullopt
                  : std::optional<TrackedTask>(TrackedTask::fromJson((*tasks)[at].toObject()));
}

// Appends without looking for an existing record, so the id must be new: indexOf stops at the
// first match and would not reach a second entry with the same id.
bool TaskService::saveTask(const TrackedTask& task)
{
    auto tasks = readTasks();
    if (!tasks) {
        return false;
    }
    tasks->append(task.toJson());
    return writeTasks(*tasks);
}

bool TaskService::updateTask(qint64 taskId, const std::function<void(TrackedTask&)>& change)
{
    auto tasks = readTasks();
    const qsizetype at = tasks ? indexOf(*tasks, taskId) : -1;
    if (at < 0) {
        return false;
    }
    // Only this record is read and written again; the others stay as stored.
    TrackedTask task = TrackedTask::fromJson((*tasks)[at].toObject());
    // The callback must not call a writing method of this service. The array was read before it
    // runs, and the write below would undo whatever the inner call had saved.
    change(task);
    (*tasks)[at] = task.toJson();
    return writeTasks(*tasks);
}

std::optional<TrackedTask> TaskService::createTask(const QString& source, qint64 sourceId,
                                                   const QString& title,
                                                   const std::optional<QString>& projectName,
                                                   const QJsonObject& members)
{
    TrackedTask task;
    // Extra members travel in the record's JSON beside the known fields; trackMeeting relies on
    // this to find its calendarUid again.
    task.stored = members;
    task.id.set(m_ids.next());
    task.activityTitle.set(title);
    task.source.set(source);
    task.sourceId.set(sourceId);
    // The three series start as empty lists and not as unset fields.
    task.energyRecords.set({});
    task.rewardRecords.set({});
    task.interruptionRecords.set({});
    // The diary opens with the title as a Markdown heading: "Report" gives "# Report".
    task.description.set(QStringLiteral("# ") + title);
    if (projectName) {
        task.projectName.set(*projectName);
    }
    // The id has already been drawn from IdSource when the save fails, so a retry gets a different
    // one.
    return saveTask(task) ? std::optional<TrackedTask>(task) : std::nullopt;
}

std::optional<TrackedTask>
TaskService::createTaskFromTodo(qint64 todoId, const QString& title,
                                const std::optional<QString>& projectName)
{
    return createTask(QStringLiteral("todo"), todoId, title, projectName);
}

std::optional<TrackedTask>
TaskService::createTaskFromSchedule(qint64 scheduleId, const QString& title,
                                    const std::optional<QString>& projectName)
{
    return createTask(QStringLiteral("schedule"), scheduleId, title, projectName);
}

// Source, start and uid must all match. Instances of a repeating meeting can share a uid, so the
// start tells them apart and each one gets its own record.
std::optional<TrackedTask> TaskService::trackMeeting(const QString& uid, qint64 instanceMs,
                                                     const QString& title)
{
    const QString source = QStringLiteral("calendar");
    const QLatin1String uidKey("calendarUid");
    if (const std::optional<QJsonArray> tasks = readTasks()) {
        for (const QJsonValue& value : *tasks) {
            const TrackedTask task = TrackedTask::fromJson(value.toObject());
            if (task.source.optional() == source && task.sourceId.optional() == instanceMs &&
                task.stored.value(uidKey).toString() == uid) {
                return task;
            }
        }
    }
    return createTask(source, instanceMs, title, std::nullopt, QJsonObject{{uidKey, uid}});
}

std::optional<TrackedTask> TaskService::createTaskFromActivity(qint64 activityId,
                                                               const QString& title)
{
    return createTask(QStringLiteral("activity"), activityId, title, std::nullopt);
}

// The pointer to member picks the series, so energy and reward ratings share the same checks and
// steps.
bool TaskService::addRating(qint64 taskId, RecordField<QList<RatingRecord>> TrackedTask::*series,
                            int value, const QString& description, const char* logText)
{
    // Checked before an id is drawn or the store is read, so 0 or 11 leaves no trace.
    if (value < 1 || value > 10) {
        return false;
    }
    RatingRecord rating;
    rating.id.set(m_ids.next());
    rating.value.set(value);
    rating.description.set(shortText(description));
    return updateTask(taskId, [&](TrackedTask& task) {
        // A record without this series starts from an empty list. The list is a local copy until
        // it is set back on the task.
        QList<RatingRecord> list = (task.*series).valueOr({});
        list.append(rating);
        (task.*series).set(std::move(list));
        // Logged inside the callback, before the list is written, so this line alone does not show
        // that the save succeeded.
        qCInfo(lcTasks).noquote() << QString::fromUtf8(logText) << json::stringify(rating.toJson());
    });
}

bool TaskService::addEnergyRecord(qint64 taskId, int value, const QString& description)
{
    return addRating(taskId, &TrackedTask::energyRecords, value, description, "添加能量记录:");
}

bool TaskService::addRewardRecord(qint64 taskId, int value, const QString& description)
{
    return addRating(taskId, &TrackedTask::rewardRecords, value, description, "添加奖励记录:");
}

std::optional<InterruptionRecord>
TaskService::addInterruptionRecord(qint64 taskId, const QString& description,
                                   InterruptionClass interruptionClass,
                                   std::optional<ActivityClass> activityType)
{
    const QString text = shortText(description);
    // An interruption needs a text, unlike a rating, whose description may be empty. Text made
    // only of blanks is trimmed to nothing and refused here, before an id is drawn.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    InterruptionRecord record;
    record.id.set(m_ids.next());
    record.interruptionClass.set(interruptionClass);
    record.description.set(text);
    if (activityType) {
        record.activityType.set(*activityType);
    } else {
        record.activityType.setNull();
    }
    // The record is built outside the callback so that the caller can be given the same id that
    // was stored.
    const bool added = updateTask(taskId, [&](TrackedTask& task) {
        QList<InterruptionRecord> list = task.interruptionRecords.valueOr({});
        list.append(record);
        task.interruptionRecords.set(std::move(list));
        qCInfo(lcTasks).noquote() << "添加打扰记录:" << json::stringify(record.toJson());
    });
    return added ? std::optional(record) : std::nullopt;
}

std::optional<Activity>
TaskService::createActivityFromInterruption(qint64 taskId, qint64 interruptionId,
                                            ActivityClass activityClass,
                                            std::optional<qint64> dueDate) const
{
    const auto task = getTask(taskId);
    if (!task) {
        return std::nullopt;
    }
    for (const InterruptionRecord& interruption : task->interruptionRecords.valueOr({})) {
        // An interruption without an id never matches, because an empty optional is unequal to any
        // number.
        if (interruption.id.optional() != interruptionId) {
            continue;
        }
        Activity activity;
        // The activity takes over the interruption's id, which keeps the two linked without a
        // further field.
        activity.id.set(interruptionId);
        activity.title.set(interruption.description.valueOr(QString()));
        activity.activityClass.set(activityClass);
        activity.interruption.assignFrom(interruption.interruptionClass);
        activity.parentId.setNull();
        activity.status.set(ActivityStatus::Idle);
        // Class T gets a pomodoro type and, if given, a due date. For any other class the dueDate
        // argument is ignored and the range has no start, only the length "60".
        if (activityClass == ActivityClass::T) {
            activity.pomoType.set(PomoType::Tomato);
            if (dueDate) {
                activity.dueDate.set(*dueDate);
            }
        } else {
            activity.dueRange.set(DueRange{std::nullopt, QStringLiteral("60")});
        }
        return activity;
    }
    return std::nullopt;
}

// Edits the stored JSON directly, so only activityTitle changes and the heading in the description
// keeps the earlier title. The search ends at the first match; without one nothing is written and
// changed() is not emitted.
void TaskService::renameTaskOfSource(qint64 sourceId, const QString& title)
{
    auto tasks = readTasks();
    if (!tasks) {
        return;
    }
    for (qsizetype i = 0; i < tasks->size(); ++i) {
        QJsonObject task = (*tasks)[i].toObject();
        if (checked::integer(task.value(QLatin1String("sourceId"))) == sourceId) {
            task.insert(QLatin1String("activityTitle"), title);
            (*tasks)[i] = task;
            writeTasks(*tasks);
            return;
        }
    }
}

} // namespace hourbloom
