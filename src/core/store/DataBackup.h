#pragma once

#include "core/store/KeyValueStore.h"

namespace hourbloom {

class Clock;

// Whole-store backups: one JSON object mapping every key to its stored text.
namespace backup {

// Writes every key with its text to `filePath`, atomically; fails, writing
// nothing, when the store cannot be read.
StoreResult exportData(KeyValueStore& store, const QString& filePath,
                       qsizetype* keyCount = nullptr);

struct ImportOutcome
{
    StoreResult result;
    // Where the contents before the import were kept.
    QString previousContentsPath;
    qsizetype keyCount = 0;
};

// The copies made before imports that are kept, the newest.
inline constexpr int keptImportCopies = 7;

// Loads the keys of an export into the store after keeping the current
// contents in `backupDirectory`: as an export and as a whole copy of the store
// (the newest `keptImportCopies` of each kept). A file that is not an export,
// or copies that cannot be made, change nothing, there or in the store.
ImportOutcome importData(KeyValueStore& store, const QString& filePath,
                         const QString& backupDirectory, const Clock& clock);

} // namespace backup
} // namespace hourbloom
