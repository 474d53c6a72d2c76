// The review page over a plan kept for years (5,000 todos over 500 days, with
// 2,000 task records noting energy, reward and interruptions): each table's
// computation over two years and the page's opening, each against reading the
// lists they are made from; on a quiet machine, then with the other core busy.

#include "BulkPlan.h"
#include "BusyCore.h"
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
    // The chart module is loaded once, the first time the page opens.
    ChartModule charts(QString::fromUtf8(HOURBLOOM_CHART_MODULE));
    // Milliseconds to open the page and draw it once; it closes after the timing.
    const auto openPage = [&] {
        QElapsedTimer timer;
        timer.start();
        ui::ReviewView page(store, context->tags(), context->clock(), charts.factory());
        page.resize(1000, 700);
        page.show();
        page.repaint();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    // Each table against reading its lists; the page opened against the
    // same read. Quiet, then with the other core busy.
    const auto run = [&](const char* when) {
        const double read = medianMs(11, [&](int) { (void)review::readReviewLists(store); });
        std::printf("%s: reading the lists from the store: %.2f ms\n", when, read);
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
        for (const auto& table : tables) {
            const review::ReviewQuery query{table.aspect, today.addDays(-729), today, table.period};
            const double ms =
                medianMs(21, [&](int) { (void)review::buildReviewTable(lists, names, query); });
            std::printf("%s: two years, %-28s %6.2f ms, %.2f of the read (target at most 0.25: "
                        "%s)\n",
                        when, table.what, ms, ms / read, verdict(ms / read <= 0.25));
        }
        // Opening the page: the lists read, the table built, the chart made
        // and drawn. Each page is closed after its timing: closing is not
        // opening, and pages kept open would leave each read less memory.
        std::vector<double> times;
        for (int i = 0; i < 7; ++i) {
            times.push_back(openPage());
        }
        std::sort(times.begin(), times.end());
        const double open = median(times);
        std::printf(
            "%s: review page opened: %6.2f ms, %.2f of the read (target at most 1.50: %s)\n", when,
            open, open / read, verdict(open / read <= 1.5));
    };

    std::printf("review page first opened, with the chart module's loading: %6.2f ms\n",
                openPage());
    run("quiet");
    {
        const BusyCore busy;
        run("the other core busy");
    }
    return 0;
}
