// Writes the bulk plan (or, with --sample-day, an ordinary day) into the store
// of a data folder, for measuring the start-up of a plan kept for years.
//
// Usage: bench_bulk_store XDG_DATA_HOME [--sample-day]

#include "BulkPlan.h"
#include "SampleDay.h"
#include "core/common/AppIdentity.h"
#include "core/common/Clock.h"
#include "core/store/KeyValueStore.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s XDG_DATA_HOME [--sample-day]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]) + u'/' +
                         QString::fromLatin1(hourbloom::identity::identifier) + u'/' +
                         QString::fromLatin1(hourbloom::KeyValueStore::fileName);
    hourbloom::SystemClock clock;
    QString error;
    auto store = hourbloom::KeyValueStore::open(path, clock, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (argc > 2 && std::strcmp(argv[2], "--sample-day") == 0) {
        sampleday::fill(*store, clock.nowMs());
    } else {
        bulkplan::fill(*store, clock.nowMs());
    }
    return 0;
}
