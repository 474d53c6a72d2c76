// libFuzzer target: any file as a backup is imported whole or refused with
// the store unchanged.
#include "FuzzQuiet.h"
#include "core/common/Clock.h"
#include "core/store/DataBackup.h"
#include "core/store/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quietLog();
    static const hourbloom::ManualClock clock(1'765'800'000'000);
    static QTemporaryDir dir;
    QString error;
    auto store = hourbloom::KeyValueStore::open(QStringLiteral(":memory:"), clock, &error);
    if (!store || !store->set(QStringLiteral("kept"), QStringLiteral("[1]"))) {
        __builtin_trap();
    }
    const QString path = dir.filePath(QStringLiteral("input.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const auto outcome =
        hourbloom::backup::importData(*store, path, dir.filePath(QStringLiteral("backups")), clock);
    // Each import keeps the store before it; those copies go with the run.
    QDir(dir.filePath(QStringLiteral("backups"))).removeRecursively();
    if (!outcome.result) {
        // Refused: what was there is still there.
        const hourbloom::StoreRead kept = store->read(QStringLiteral("kept"));
        if (!kept.utf8 || *kept.utf8 != "[1]") {
            __builtin_trap();
        }
    }
    return 0;
}
