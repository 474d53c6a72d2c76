// Writes to a store without end until it is killed, in one of two ways:
//   crash_writer lists STORE       the three lists, each a JSON list that names
//                                  its generation, all three in one transaction
//   crash_writer controller STORE  the home page's own save path: activities
//                                  added and picked into todos through the controller
#include "core/activities/NewActivities.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StorageKeys.h"
#include "core/store/StoreTransaction.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>

using namespace hourbloom;

namespace {

// A list of `n` records that all carry `generation`, long enough that a write
// takes a while.
QByteArray list(qint64 generation, int n)
{
    QByteArray text = "[";
    for (int i = 0; i < n; ++i) {
        text += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) +
                R"(,"generation":)" + QByteArray::number(generation) + R"(,"title":"第)" +
                QByteArray::number(i) + R"(项 a padded title to take room"})";
    }
    return text + "]";
}

int writeLists(const QString& path)
{
    const SystemClock clock;
    QString error;
    auto store = KeyValueStore::open(path, clock, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    for (qint64 generation = 1;; ++generation) {
        StoreTransaction transaction(*store);
        const int n = 200 + int(generation % 300);
        (void)store->setUtf8(StorageKeys::ACTIVITY, list(generation, n));
        (void)store->setUtf8(StorageKeys::TODO, list(generation, n + 1));
        (void)store->setUtf8(StorageKeys::SCHEDULE, list(generation, n + 2));
        if (!transaction.commit()) {
            return 1;
        }
        std::printf("%lld\n", qlonglong(generation));
        std::fflush(stdout);
    }
}

int writeThroughTheController(const QString& path)
{
    QString error;
    auto context = AppContext::open(path, std::make_unique<SystemClock>(), &error);
    if (!context) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    HomePage home(*context);
    HomeLists& lists = home.lists();
    for (int i = 0;; ++i) {
        Activity a = newactivity::todo(context->clock(), context->ids());
        a.title.set(QStringLiteral("任务 %1").arg(i));
        a.estPomoI.set(QStringLiteral("2"));
        const qint64 id = *a.id;
        lists.act(&ActivityOperations::addActivity, std::move(a));
        lists.act(&ActivityOperations::pickActivityTodo, id);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false"));
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_writer lists|controller STORE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    return QByteArray(argv[1]) == "lists" ? writeLists(path) : writeThroughTheController(path);
}
