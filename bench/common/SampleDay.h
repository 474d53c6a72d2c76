#pragma once

// An ordinary day as a person keeps it: a few tasks and appointments on the
// sheet, today's to-dos with some boxes ticked, a meeting, and a lunch break
// kept free (an idle period, whose sky drifts on the home page).

#include "core/store/JsonStorage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace sampleday {

// `now`'s day at the given local hour and minute.
inline qint64 at(qint64 now, int hour, int minute)
{
    // Date and time are combined in local time instead of adding hours to midnight, so 15:00 stays
    // 15:00 on a day when the clocks change.
    const QDate day = QDateTime::fromMSecsSinceEpoch(now).date();
    return QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch();
}

inline void fill(hourbloom::KeyValueStore& store, qint64 now)
{
    using namespace hourbloom;
    const qint64 morning = at(now, 8, 0);
    QJsonArray activities, todos, schedules;
    struct Task
    {
        const char* title;
        int estimate;
        int ticked;
        bool done;
    };
    const Task tasks[] = {{"读论文：注意力机制综述", 3, 2, false},
                          {"整理笔记", 1, 0, false},
                          {"Write the weekly report", 2, 2, true},
                          {"深度阅读（沉浸）", 4, 1, false},
                          {"回复邮件 📧", 1, 0, false}};
    qint64 id = morning - 24 * 3600 * 1000;
    for (const Task& task : tasks) {
        id += 300'000;
        // The table holds UTF-8 bytes, so the Chinese titles and the emoji have to be decoded as
        // such.
        const QString title = QString::fromUtf8(task.title);
        const QString status = task.done ? QStringLiteral("done") : QStringLiteral("ongoing");
        activities.append(QJsonObject{{QStringLiteral("id"), double(id)},
                                      {QStringLiteral("class"), QStringLiteral("T")},
                                      {QStringLiteral("title"), title},
                                      {QStringLiteral("status"), status},
                                      {QStringLiteral("parentId"), QJsonValue::Null},
                                      {QStringLiteral("tagIds"), QJsonArray{3}},
                                      {QStringLiteral("pomoType"), QStringLiteral("🍅")},
                                      {QStringLiteral("estPomoI"), QString::number(task.estimate)},
                                      {QStringLiteral("dueDate"), double(at(now, 18, 0))}});
        const qint64 todoId = morning + todos.size() * 60'000;
        QJsonObject todo{
            {QStringLiteral("id"), double(todoId)},
            {QStringLiteral("activityId"), double(id)},
            {QStringLiteral("activityTitle"), title},
            {QStringLiteral("estPomo"), QJsonArray{task.estimate}},
            {QStringLiteral("status"), status},
            {QStringLiteral("pomoType"), QStringLiteral("🍅")},
            {QStringLiteral("priority"), todos.size() + 1},
            {QStringLiteral("idFormated"),
             QDateTime::fromMSecsSinceEpoch(todoId).toString(QStringLiteral("yy-MM-dd HH:mm"))}};
        if (task.ticked > 0) {
            todo.insert(QStringLiteral("realPomo"), QJsonArray{task.ticked});
        }
        todos.append(todo);
    }
    // `idle` marks a period kept free. It reaches the schedule as `isUntaetigkeit`, while the
    // activity row has no such mark.
    struct Appointment
    {
        const char* title;
        int hour;
        int minute;
        int minutes;
        const char* location;
        bool idle;
    };
    const Appointment appointments[] = {{"组会", 15, 0, 60, "会议室 302", false},
                                        {"午休", 12, 0, 90, "", true},
                                        {"Dentist", 17, 0, 45, "City clinic", false}};
    for (const Appointment& appointment : appointments) {
        id += 300'000;
        const QString title = QString::fromUtf8(appointment.title);
        // The start is in milliseconds and the length in minutes, as text: the meeting at 15:00
        // carries "60". The same array goes into the activity and its schedule, so the two agree.
        const QJsonArray range{double(at(now, appointment.hour, appointment.minute)),
                               QString::number(appointment.minutes)};
        const QString location = QString::fromUtf8(appointment.location);
        activities.append(QJsonObject{{QStringLiteral("id"), double(id)},
                                      {QStringLiteral("class"), QStringLiteral("S")},
                                      {QStringLiteral("title"), title},
                                      {QStringLiteral("status"), QStringLiteral("ongoing")},
                                      {QStringLiteral("parentId"), QJsonValue::Null},
                                      {QStringLiteral("dueRange"), range},
                                      {QStringLiteral("location"), location}});
        const qint64 scheduleId = morning + 600'000 + schedules.size() * 60'000;
        schedules.append(QJsonObject{{QStringLiteral("id"), double(scheduleId)},
                                     {QStringLiteral("activityId"), double(id)},
                                     {QStringLiteral("activityTitle"), title},
                                     {QStringLiteral("activityDueRange"), range},
                                     {QStringLiteral("status"), QStringLiteral("ongoing")},
                                     {QStringLiteral("location"), location},
                                     {QStringLiteral("isUntaetigkeit"), appointment.idle}});
    }
    (void)saveActivities(store, activities);
    (void)saveTodos(store, todos);
    (void)saveSchedules(store, schedules);
}

} // namespace sampleday
