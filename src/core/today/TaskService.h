#pragma once

#include "store/Activity.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace hourbloom {

class Clock;
class KeyValueStore;

// Task records under "taskTrack". Every operation reads the stored list, changes
// it and writes it back at once; a list that cannot be read abandons the
// operation and writes nothing. Records are kept as stored, members of other
// versions included.
class TaskService final
{
public:
    TaskService(KeyValueStore& store, const Clock& clock);

    std::optional<QJsonObject> getTask(qint64 taskId) const;
    bool saveTask(const QJsonObject& task);
    // Replaces the given members; false when no record has the id.
    bool updateTask(qint64 taskId, const QJsonObject& fields);

    std::optional<QJsonObject> createTaskFromTodo(qint64 todoId, const QString& title,
                                                  const std::optional<QString>& projectName);
    std::optional<QJsonObject> createTaskFromSchedule(qint64 scheduleId, const QString& title,
                                                      const std::optional<QString>& projectName);
    std::optional<QJsonObject> createTaskFromActivity(qint64 activityId, const QString& title);

    bool addEnergyRecord(qint64 taskId, int value, const QString& description);
    bool addRewardRecord(qint64 taskId, int value, const QString& description);
    bool addInterruptionRecord(qint64 taskId, const QString& description,
                               InterruptionClass interruptionClass,
                               std::optional<ActivityClass> activityType);

    // Appends to the stored sheet the activity made from an interruption and
    // returns it; an appointment's schedule row is for the caller to add.
    std::optional<Activity> createActivityFromInterruption(qint64 taskId, qint64 interruptionId,
                                                           ActivityClass activityClass,
                                                           std::optional<qint64> dueDate);

    static constexpr int maxDescriptionLength = 40;

private:
    std::optional<QJsonArray> readTasks() const;
    bool writeTasks(const QJsonArray& tasks);
    std::optional<QJsonObject> createTask(const QString& source, qint64 sourceId,
                                          const QString& title,
                                          const std::optional<QString>& projectName);
    // An energy or reward rating: a whole number from 1 to 10.
    bool addRating(qint64 taskId, QLatin1String series, int value, const QString& description,
                   const char* logText);
    bool appendToSeries(qint64 taskId, QLatin1String series, const QJsonObject& entry,
                        const char* logText);

    KeyValueStore& m_store;
    const Clock& m_clock;
    qint64 m_lastId = 0;
};

} // namespace hourbloom
