#pragma once

#include "core/store/KeyValueStore.h"

#include <QStringList>

namespace hourbloom {

class Clock;

// Compressed copies of the whole store in a folder beside it: one a day at
// the first start, the newest seven kept; one a week, the newest four kept;
// and one before each import, the newest seven kept, apart from the daily
// ones. Each is made with SQLite's online backup, so it is consistent while
// the program runs, and is a gzip of an SQLite file. A copy that cannot be
// written whole leaves nothing under its name and removes no older one.
namespace autobackup {

inline constexpr int keptDaily = 7;
inline constexpr int keptWeekly = 4;
inline constexpr int keptImport = 7;

// The day's copy (and the week's) of the store file at `storePath`, unless
// made already; old ones go. Safe on any thread: it reads through a
// connection of its own.
StoreResult dailyBackup(const QString& storePath, const QString& folder, const Clock& clock);
// A copy now, counted with the daily ones.
StoreResult backupNow(const QString& storePath, const QString& folder, const Clock& clock,
                      QString* written = nullptr);
// The copy before an import ("import-…"), read through the store's own connection.
StoreResult beforeImport(KeyValueStore& store, const QString& folder, const Clock& clock,
                         QString* written = nullptr);
// The copies in `folder`, newest first: "daily-…", "weekly-…" or "import-…" names.
QStringList copies(const QString& folder, const QString& kind);
// Writes the store's contents at `source` (a gzip from above) into a new SQLite file.
StoreResult restore(const QString& source, const QString& target);

} // namespace autobackup
} // namespace hourbloom
