// The home page's lists at a large size: 5,000 activities, 5,000 todos and
// 2,000 schedules. Measures loading them with the first run of the rules, and
// one title edit from the action to the store, against the floor of parsing
// and writing the same JSON texts alone (medians).

#include "BulkPlan.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace hourbloom;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(std::move(times));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
    QTemporaryDir dir;
    const auto context = bulkplan::openFilled(dir.path());
    if (!context) {
        return 1;
    }
    KeyValueStore& store = context->store();
    const QByteArray activities = *store.read(StorageKeys::ACTIVITY).utf8;
    const QByteArray todos = *store.read(StorageKeys::TODO).utf8;
    const QByteArray schedules = *store.read(StorageKeys::SCHEDULE).utf8;

    // The floor: Qt's JSON parser straight on the stored UTF-8, one after the other.
    // Floor and load take turns, so both see the same state of a busy machine;
    // only the building is timed, as closing a page is not part of opening one.
    std::vector<double> floors;
    std::vector<double> loads;
    std::optional<HomePage> opened;
    for (int run = 0; run < 15; ++run) {
        floors.push_back(medianMs(1, [&] {
            for (const QByteArray* text : {&activities, &todos, &schedules}) {
                (void)json::parseList(*text);
            }
        }));
        loads.push_back(medianMs(1, [&] { opened.emplace(*context); }));
        opened.reset();
    }
    const double parseFloor = median(floors);
    const double load = median(loads);

    HomePage home(*context);
    const qint64 todoId = *home.lists().todos()[2500].id;
    int edit = 0;
    const double writeFloor = medianMs(21, [&] {
        (void)store.setUtf8(StorageKeys::ACTIVITY, activities);
        (void)store.setUtf8(StorageKeys::TODO, todos);
    });
    const double editTime = medianMs(21, [&] {
        home.lists().act(&ActivityOperations::editTodoTitle, todoId,
                         QStringLiteral("新标题 %1").arg(++edit));
    });

    std::printf("load and first rules: %7.2f ms, parsing the texts alone %7.2f ms, ratio %.2f "
                "(target <= 2.00)\n",
                load, parseFloor, load / parseFloor);
    std::printf("one title edit:       %7.2f ms, writing the texts alone %7.2f ms, ratio %.2f "
                "(target: under 16 ms)\n",
                editTime, writeFloor, editTime / writeFloor);
    return 0;
}
