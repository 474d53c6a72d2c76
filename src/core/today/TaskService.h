#pragma once

#include "core/records/Activity.h"
#include "core/today/TrackedTask.h"

#include <QJsonArray>
#include <QObject>
#include <functional>
#include <optional>

namespace hourbloom {

class IdSource;
class KeyValueStore;

// The one writer of "taskTrack". Every operation reads the stored list,
// changes one record and writes the list back at once, so nothing holds a
// copy that could be written back stale; a list that cannot be read abandons
// the operation and writes nothing. Entries are kept as stored, members and
// entries of other versions included.
class TaskService final : public QObject
{
    Q_OBJECT

public:
    TaskService(KeyValueStore& store, IdSource& ids, QObject* parent = nullptr);

    std::optional<TrackedTask> getTask(qint64 taskId) const;
    bool saveTask(const TrackedTask& task);
    // Changes the record with that id; false when there is none.
    bool updateTask(qint64 taskId, const std::function<void(TrackedTask&)>& change);

    std::optional<TrackedTask> createTaskFromTodo(qint64 todoId, const QString& title,
                                                  const std::optional<QString>& projectName);
    std::optional<TrackedTask> createTaskFromSchedule(qint64 scheduleId, const QString& title,
                                                      const std::optional<QString>& projectName);
    std::optional<TrackedTask> createTaskFromActivity(qint64 activityId, const QString& title);
    // "追踪任务" on a calendar's meeting: its record, made the first time and
    // found again after (by the event's uid and the instance's start).
    std::optional<TrackedTask> trackMeeting(const QString& uid, qint64 instanceMs,
                                            const QString& title);

    bool addEnergyRecord(qint64 taskId, int value, const QString& description);
    bool addRewardRecord(qint64 taskId, int value, const QString& description);
    // The record as it was appended; nothing when it was not.
    std::optional<InterruptionRecord>
    addInterruptionRecord(qint64 taskId, const QString& description,
                          InterruptionClass interruptionClass,
                          std::optional<ActivityClass> activityType);

    // The activity an interruption becomes. It is not stored here: the owner
    // of the activity sheet appends it.
    std::optional<Activity> createActivityFromInterruption(qint64 taskId, qint64 interruptionId,
                                                           ActivityClass activityClass,
                                                           std::optional<qint64> dueDate) const;
    // A record made from a todo or schedule follows its renaming.
    void renameTaskOfSource(qint64 sourceId, const QString& title);

    static constexpr int maxDescriptionLength = 40;

Q_SIGNALS:
    // After every write of the list.
    void changed();

private:
    std::optional<QJsonArray> readTasks() const;
    bool writeTasks(const QJsonArray& tasks);
    std::optional<TrackedTask> createTask(const QString& source, qint64 sourceId,
                                          const QString& title,
                                          const std::optional<QString>& projectName,
                                          const QJsonObject& members = {});
    // An energy or reward rating: a whole number from 1 to 10.
    bool addRating(qint64 taskId, RecordField<QList<RatingRecord>> TrackedTask::*series, int value,
                   const QString& description, const char* logText);

    KeyValueStore& m_store;
    IdSource& m_ids;
};

} // namespace hourbloom
