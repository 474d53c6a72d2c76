#include "app/DataCommands.h"

#include "app/StartupOptions.h"
#include "app/Terminal.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/store/AutoBackup.h"
#include "core/store/DataBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StoreRecovery.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace hourbloom::datacommands {

namespace {

using terminal::printError;

} // namespace

int exportData(const StartupOptions& options)
{
    const SystemClock clock;
    const QString path = KeyValueStore::defaultPath();
    QString error;
    std::unique_ptr<KeyValueStore> store;
    QTemporaryDir salvaged;
    if (options.salvage) {
        const QString target = salvaged.filePath(QString::fromLatin1(KeyValueStore::fileName));
        if (!salvaged.isValid() || !recovery::salvage(path, target, clock)) {
            printError(QStringLiteral("hourbloom: export failed: nothing could be read from %1")
                           .arg(path));
            return 1;
        }
        store = KeyValueStore::open(target, clock, &error);
    } else {
        store = KeyValueStore::open(path, clock, &error, KeyValueStore::Access::ReadOnly);
    }
    qsizetype keyCount = 0;
    if (store) {
        if (const StoreResult exported = backup::exportData(*store, options.exportPath, &keyCount);
            !exported) {
            error = exported.error;
            store.reset();
        }
    }
    if (!store) {
        printError(QStringLiteral("hourbloom: export failed: %1").arg(error));
        if (!options.salvage && recovery::looksDamaged(error)) {
            printError(QStringLiteral("hourbloom: the data is damaged; --export-data FILE "
                                      "--salvage writes what still reads of it, and leaves it "
                                      "as it is"));
        }
        return 1;
    }
    if (options.salvage) {
        std::printf("Exported %lld keys that still read from %s to %s\n", qlonglong(keyCount),
                    qPrintable(path), qPrintable(options.exportPath));
    } else {
        std::printf("Exported %lld keys to %s\n", qlonglong(keyCount),
                    qPrintable(options.exportPath));
    }
    return 0;
}

int importData(AppContext& context, const StartupOptions& options)
{
    const QString backups =
        QDir(KeyValueStore::defaultDirectory()).filePath(QStringLiteral("backups"));
    const backup::ImportOutcome imported =
        backup::importData(context.store(), options.importPath, backups, context.clock());
    if (!imported.result) {
        printError(QStringLiteral("hourbloom: import refused, nothing was changed: %1")
                       .arg(imported.result.error));
        return 1;
    }
    std::printf("Imported %lld keys from %s; the data before the import is kept in %s\n",
                qlonglong(imported.keyCount), qPrintable(options.importPath),
                qPrintable(imported.previousContentsPath));
    return 0;
}

} // namespace hourbloom::datacommands
