// The review page over a plan kept for years (5,000 todos over 500 days, with
// 2,000 task records noting energy, reward and interruptions): each table's
// computation over two years, and the page opened with its chart module.

#include "BulkPlan.h"
#include "PageBench.h"
#include "Timing.h"
#include "app/ChartModule.h"
#include "core/activities/TagStore.h"
#include "core/review/ReviewData.h"
#include "core/review/ReviewTable.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StorageKeys.h"
#include "ui/review/ReviewView.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>

using namespace hourbloom;
using namespace benchtiming;

namespace {

void addTaskRecords(KeyValueStore& store, qint64 now)
{
    QJsonArray records;
    for (int i = 0; i < 2000; ++i) {
        const qint64 day = now - qint64(i % 700) * bulkplan::dayMs;
        const auto note = [&](int k, QJsonObject fields) {
            fields.insert(QStringLiteral("id"), double(day + k * 3'600'000LL + i));
            return fields;
        };
        records.append(QJsonObject{
            {QStringLiteral("id"), double(day + i)},
            {QStringLiteral("activityTitle"), QStringLiteral("任务 %1").arg(i)},
            {QStringLiteral("energyRecords"),
             QJsonArray{note(1, {{QStringLiteral("value"), 1 + i % 10}}),
                        note(5, {{QStringLiteral("value"), 1 + (i + 3) % 10}})}},
            {QStringLiteral("rewardRecords"), QJsonArray{note(2, {{QStringLiteral("value"), 7}})}},
            {QStringLiteral("interruptionRecords"),
             QJsonArray{note(3, {{QStringLiteral("class"), QStringLiteral("I")}}),
                        note(4, {{QStringLiteral("class"), QStringLiteral("E")}})}}});
    }
    (void)store.setUtf8(StorageKeys::TASK, QJsonDocument(records).toJson(QJsonDocument::Compact));
}

} // namespace

int main(int argc, char** argv)
{
    const PageBench bench(argc, argv);
    QTemporaryDir dir;
    auto context = bulkplan::openFilled(dir.path());
    if (!context) {
        return 1;
    }
    KeyValueStore& store = context->store();
    const qint64 now = context->clock().nowMs();
    addTaskRecords(store, now);

    const review::ReviewLists lists = review::readReviewLists(store);
    const QDate today = QDateTime::fromMSecsSinceEpoch(now).date();
    QHash<qint64, QString> names;
    for (const Tag& tag : context->tags().tags()) {
        names.insert(tag.id, tag.name);
    }
    const struct
    {
        const char* what;
        review::Aspect aspect;
        review::Period period;
    } tables[] = {
        {"plans and estimates, by day", review::Aspect::Plan, review::Period::Day},
        {"by tag", review::Aspect::Tags, review::Period::Day},
        {"interruptions, by week", review::Aspect::Interruptions, review::Period::Week},
        {"energy and reward, by day", review::Aspect::Ratings, review::Period::Day},
        {"energy and reward by hour", review::Aspect::Hours, review::Period::Day},
        {"pomodoro types, by week", review::Aspect::Types, review::Period::Week},
    };
    std::printf("reading the lists from the store: %.2f ms\n",
                medianMs(11, [&](int) { (void)review::readReviewLists(store); }));
    for (const auto& table : tables) {
        const review::ReviewQuery query{table.aspect, today.addDays(-729), today, table.period};
        const double ms =
            medianMs(21, [&](int) { (void)review::buildReviewTable(lists, names, query); });
        std::printf("two years, %-28s %6.2f ms (target under 50 ms: %s)\n", table.what, ms,
                    verdict(ms < 50));
    }

    // Opening the page: the lists read, the table built, the chart module
    // loaded (the first time) and drawn.
    ChartModule charts(QString::fromUtf8(HOURBLOOM_CHART_MODULE));
    std::vector<std::unique_ptr<ui::ReviewView>> opened;
    const std::vector<double> times = timesMs(7, [&](int) {
        opened.push_back(std::make_unique<ui::ReviewView>(store, context->tags(), context->clock(),
                                                          charts.factory()));
        opened.back()->resize(1000, 700);
        opened.back()->show();
        opened.back()->repaint();
    });
    const double first = *std::max_element(times.begin(), times.end());
    std::printf("review page opened, with the chart module's loading: %6.2f ms "
                "(target under 200 ms: %s)\n",
                first, verdict(first < 200));
    std::printf("review page opened again: %6.2f ms (target under 200 ms: %s)\n", median(times),
                verdict(median(times) < 200));
    return 0;
}
