#pragma once

// A plan kept for years: 5,000 activities, 5,000 todos and 2,000 schedules,
// the rows spread over the days before today, and an ordinary day today.

#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/store/JsonStorage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>
#include <memory>

namespace bulkplan {

// The 64-bit type carries into the sums in `fill`: 499 days back is about 43 billion milliseconds,
// more than 32 bits hold.
inline constexpr qint64 dayMs = 24 * 3600 * 1000;

inline void fill(hourbloom::KeyValueStore& store, qint64 now)
{
    using namespace hourbloom;
    QJsonArray activities, todos, schedules;
    for (int i = 0; i < 5000; ++i) {
        // Ten a day, going back from yesterday; the last few are today's.
        const bool today = i >= 4990;
        const qint64 day = today ? 0 : (i / 10 + 1);
        // Adding `i` keeps the rows of one day a millisecond apart, so their ids differ. Row 25
        // gets day 3 and lies three days and an hour before `now`, plus 25 ms; today's rows lie
        // about an hour before `now`.
        const qint64 created = now - day * dayMs - 3'600'000 + i;
        const bool appointment = i % 5 == 0;
        QJsonObject a{
            {QStringLiteral("id"), double(created - 1000)},
            {QStringLiteral("class"), appointment ? QStringLiteral("S") : QStringLiteral("T")},
            {QStringLiteral("title"), QStringLiteral("活动 %1 📚").arg(i)},
            {QStringLiteral("status"), QStringLiteral("ongoing")},
            {QStringLiteral("parentId"), QJsonValue::Null},
            {QStringLiteral("tagIds"), QJsonArray{1, 3}}};
        if (appointment) {
            // The range starts two hours after `created`, so today's appointments begin about an
            // hour from `now`. The length in minutes is kept as text.
            a.insert(QStringLiteral("dueRange"),
                     QJsonArray{double(created + 2 * 3'600'000), QStringLiteral("30")});
            a.insert(QStringLiteral("location"), QStringLiteral("room"));
            if (schedules.size() < 2000 || today) {
                schedules.append(QJsonObject{
                    {QStringLiteral("id"), double(created)},
                    {QStringLiteral("activityId"), a.value(QStringLiteral("id"))},
                    {QStringLiteral("activityTitle"), a.value(QStringLiteral("title"))},
                    {QStringLiteral("activityDueRange"), a.value(QStringLiteral("dueRange"))},
                    {QStringLiteral("status"), QStringLiteral("ongoing")},
                    {QStringLiteral("location"), QStringLiteral("room")},
                    {QStringLiteral("isUntaetigkeit"), false}});
            }
        } else {
            a.insert(QStringLiteral("pomoType"), QStringLiteral("🍅"));
            a.insert(QStringLiteral("estPomoI"), QStringLiteral("3"));
            a.insert(QStringLiteral("dueDate"), double(created));
        }
        activities.append(a);
        todos.append(
            QJsonObject{{QStringLiteral("id"), double(created)},
                        {QStringLiteral("activityId"), a.value(QStringLiteral("id"))},
                        {QStringLiteral("activityTitle"), a.value(QStringLiteral("title"))},
                        {QStringLiteral("estPomo"), QJsonArray{3}},
                        {QStringLiteral("realPomo"), QJsonArray{1}},
                        {QStringLiteral("status"), QStringLiteral("ongoing")},
                        {QStringLiteral("pomoType"), QStringLiteral("🍅")},
                        {QStringLiteral("priority"), i % 10},
                        {QStringLiteral("idFormated"), QStringLiteral("26-12-15 09:00")}});
    }
    (void)saveActivities(store, activities);
    (void)saveTodos(store, todos);
    (void)saveSchedules(store, schedules);
}

// A whole application context on a store in `dir`, holding the bulk plan; the
// error on the standard error stream and nothing when it cannot be opened.
inline std::unique_ptr<hourbloom::AppContext> openFilled(const QString& dir)
{
    using namespace hourbloom;
    QString error;
    auto clock = std::make_unique<SystemClock>();
    // The time is read before the clock moves into the context, because `clock` is null after
    // that.
    const qint64 now = clock->nowMs();
    auto context =
        AppContext::open(dir + QStringLiteral("/bench.sqlite3"), std::move(clock), &error);
    if (!context) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    fill(context->store(), now);
    return context;
}

} // namespace bulkplan
