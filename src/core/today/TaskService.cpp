#include "TaskService.h"

#include "common/Clock.h"
#include "store/JsonStorage.h"
#include "store/StorageKeys.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcTasks, "hourbloom.tasks")

namespace {

qsizetype indexOf(const QJsonArray& tasks, qint64 taskId)
{
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks[i].toObject().value(QLatin1String("id")).toDouble() == double(taskId)) {
            return i;
        }
    }
    return -1;
}

QString shortText(const QString& text)
{
    return text.trimmed().left(TaskService::maxDescriptionLength);
}

} // namespace

TaskService::TaskService(KeyValueStore& store, const Clock& clock) : m_store(store), m_clock(clock)
{
}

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
    if (!value || !value->isArray()) {
        qCCritical(lcTasks).noquote()
            << QStringLiteral("加载数据时出错: ") +
                   (value ? QStringLiteral("the task list is not a list") : error);
        keepAsideUnreadable(m_store, StorageKeys::TASK, text);
        return std::nullopt;
    }
    return value->toArray();
}

bool TaskService::writeTasks(const QJsonArray& tasks)
{
    if (const StoreResult saved = saveTasks(m_store, tasks); !saved) {
        qCCritical(lcTasks).noquote() << "Failed to save the task records:" << saved.error;
        return false;
    }
    return true;
}

std::optional<QJsonObject> TaskService::getTask(qint64 taskId) const
{
    const auto tasks = readTasks();
    const qsizetype at = tasks ? indexOf(*tasks, taskId) : -1;
    return at < 0 ? std::nullopt : std::optional<QJsonObject>((*tasks)[at].toObject());
}

bool TaskService::saveTask(const QJsonObject& task)
{
    auto tasks = readTasks();
    if (!tasks) {
        return false;
    }
    tasks->append(task);
    return writeTasks(*tasks);
}

bool TaskService::updateTask(qint64 taskId, const QJsonObject& fields)
{
    auto tasks = readTasks();
    const qsizetype at = tasks ? indexOf(*tasks, taskId) : -1;
    if (at < 0) {
        return false;
    }
    QJsonObject task = (*tasks)[at].toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        task.insert(it.key(), it.value());
    }
    (*tasks)[at] = task;
    return writeTasks(*tasks);
}

std::optional<QJsonObject> TaskService::createTask(const QString& source, qint64 sourceId,
                                                   const QString& title,
                                                   const std::optional<QString>& projectName)
{
    m_lastId = qMax(m_clock.nowMs(), m_lastId + 1);
    QJsonObject task{
        {QLatin1String("id"), double(m_lastId)},
        {QLatin1String("activityTitle"), title},
        {QLatin1String("source"), source},
        {QLatin1String("sourceId"), double(sourceId)},
        {QLatin1String("energyRecords"), QJsonArray()},
        {QLatin1String("rewardRecords"), QJsonArray()},
        {QLatin1String("interruptionRecords"), QJsonArray()},
        {QLatin1String("description"), QString(QStringLiteral("# ") + title)},
    };
    if (projectName) {
        task.insert(QLatin1String("projectName"), *projectName);
    }
    return saveTask(task) ? std::optional<QJsonObject>(task) : std::nullopt;
}

std::optional<QJsonObject>
TaskService::createTaskFromTodo(qint64 todoId, const QString& title,
                                const std::optional<QString>& projectName)
{
    return createTask(QStringLiteral("todo"), todoId, title, projectName);
}

std::optional<QJsonObject>
TaskService::createTaskFromSchedule(qint64 scheduleId, const QString& title,
                                    const std::optional<QString>& projectName)
{
    return createTask(QStringLiteral("schedule"), scheduleId, title, projectName);
}

std::optional<QJsonObject> TaskService::createTaskFromActivity(qint64 activityId,
                                                               const QString& title)
{
    return createTask(QStringLiteral("activity"), activityId, title, std::nullopt);
}

bool TaskService::appendToSeries(qint64 taskId, QLatin1String series, const QJsonObject& entry,
                                 const char* logText)
{
    auto tasks = readTasks();
    const qsizetype at = tasks ? indexOf(*tasks, taskId) : -1;
    if (at < 0) {
        return false;
    }
    QJsonObject task = (*tasks)[at].toObject();
    QJsonArray list = task.value(series).toArray();
    list.append(entry);
    task.insert(series, list);
    (*tasks)[at] = task;
    qCInfo(lcTasks).noquote() << QString::fromUtf8(logText) << json::stringify(entry);
    return writeTasks(*tasks);
}

bool TaskService::addRating(qint64 taskId, QLatin1String series, int value,
                            const QString& description, const char* logText)
{
    if (value < 1 || value > 10) {
        return false;
    }
    return appendToSeries(taskId, series,
                          {{QLatin1String("id"), double(m_clock.nowMs())},
                           {QLatin1String("value"), value},
                           {QLatin1String("description"), shortText(description)}},
                          logText);
}

bool TaskService::addEnergyRecord(qint64 taskId, int value, const QString& description)
{
    return addRating(taskId, QLatin1String("energyRecords"), value, description, "添加能量记录:");
}

bool TaskService::addRewardRecord(qint64 taskId, int value, const QString& description)
{
    return addRating(taskId, QLatin1String("rewardRecords"), value, description, "添加奖励记录:");
}

bool TaskService::addInterruptionRecord(qint64 taskId, const QString& description,
                                        InterruptionClass interruptionClass,
                                        std::optional<ActivityClass> activityType)
{
    const QString text = shortText(description);
    if (text.isEmpty()) {
        return false;
    }
    return appendToSeries(
        taskId, QLatin1String("interruptionRecords"),
        {{QLatin1String("id"), double(m_clock.nowMs())},
         {QLatin1String("class"), recordjson::interruptionText(interruptionClass)},
         {QLatin1String("description"), text},
         {QLatin1String("activityType"), activityType
                                             ? QJsonValue(recordjson::classText(*activityType))
                                             : QJsonValue(QJsonValue::Null)}},
        "添加打扰记录:");
}

std::optional<Activity> TaskService::createActivityFromInterruption(qint64 taskId,
                                                                    qint64 interruptionId,
                                                                    ActivityClass activityClass,
                                                                    std::optional<qint64> dueDate)
{
    const auto task = getTask(taskId);
    if (!task) {
        return std::nullopt;
    }
    const QJsonArray interruptions = task->value(QLatin1String("interruptionRecords")).toArray();
    for (const QJsonValue& value : interruptions) {
        const QJsonObject interruption = value.toObject();
        if (interruption.value(QLatin1String("id")).toDouble() != double(interruptionId)) {
            continue;
        }
        Activity activity;
        activity.id.set(interruptionId);
        activity.title.set(interruption.value(QLatin1String("description")).toString());
        activity.activityClass.set(activityClass);
        if (const auto kind =
                recordjson::readInterruption(interruption.value(QLatin1String("class")))) {
            activity.interruption.set(*kind);
        }
        activity.parentId.setNull();
        activity.status.set(ActivityStatus::Idle);
        if (activityClass == ActivityClass::T) {
            activity.pomoType.set(PomoType::Tomato);
            if (dueDate) {
                activity.dueDate.set(*dueDate);
            }
        } else {
            activity.dueRange.set(DueRange{std::nullopt, QStringLiteral("60")});
        }
        // Straight into the stored sheet; the home view reloads its lists.
        QJsonArray sheet = loadActivities(m_store);
        sheet.append(activity.toJson());
        if (!saveActivities(m_store, sheet)) {
            return std::nullopt;
        }
        return activity;
    }
    return std::nullopt;
}

} // namespace hourbloom
