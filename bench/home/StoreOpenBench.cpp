// Opening the store at start on a plan kept for years (5,000 activities,
// 5,000 todos, 2,000 schedules, or a store given on the command line):
// the whole open with the checks made before anything is written (the log's
// frames, the schema version, SQLite's quick_check), against the check alone
// and against a bare connection reading one key (medians).
//
// Usage: bench_store_open [STORE]

#include "BulkPlan.h"
#include "Timing.h"
#include "core/common/Clock.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace hourbloom;

namespace {

// CPU time of this thread: the figure that other work on a busy machine does not move.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const SystemClock clock;
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                            : dir.filePath(QStringLiteral("hourbloom.sqlite3"));
    QString error;
    if (argc <= 1) {
        auto store = KeyValueStore::open(path, clock, &error);
        if (!store) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        bulkplan::fill(*store, clock.nowMs());
    }
    constexpr int runs = 30;
    bool failed = false;
    const double open = benchtiming::medianMs(
        runs, [&](int) { failed = failed || !KeyValueStore::open(path, clock, &error); });
    std::vector<double> checkCpu;
    const double check = benchtiming::medianMs(runs, [&](int) {
        const double start = threadCpuMs();
        auto db = SqliteDatabase::openReadOnly(path, &error);
        auto statement = db ? db->prepare("PRAGMA quick_check(1)") : std::nullopt;
        failed = failed || !statement || !statement->step() || statement->columnText(0) != u"ok";
        checkCpu.push_back(threadCpuMs() - start);
    });
    std::sort(checkCpu.begin(), checkCpu.end());
    const double bare = benchtiming::medianMs(runs, [&](int) {
        auto db = SqliteDatabase::open(path, &error);
        auto statement = db ? db->prepare("SELECT value FROM kv LIMIT 1") : std::nullopt;
        failed = failed || !statement || !statement->step();
    });
    if (failed) {
        std::fprintf(stderr, "the store could not be opened: %s\n", qPrintable(error));
        return 1;
    }
    // The check runs on the thread that opens the data, beside the font list
    // and the window's building; a few milliseconds are hidden there.
    constexpr double budgetMs = 15.0;
    std::printf("store of %.1f MiB: open with checks %.2f ms, quick_check alone %.2f ms "
                "(%.2f ms of CPU), bare connection %.2f ms; checks within %.0f ms: %s\n",
                double(QFileInfo(path).size()) / (1024.0 * 1024.0), open, check,
                benchtiming::median(checkCpu), bare, budgetMs,
                benchtiming::verdict(open - bare <= budgetMs));
    return 0;
}
