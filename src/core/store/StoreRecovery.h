#pragma once

#include <QString>
#include <optional>

namespace hourbloom {

class Clock;

// What can be done with a store file SQLite cannot use: never written over,
// it is moved aside under a timestamped name, and the program starts from an
// automatic copy or from what of it still reads.
namespace recovery {

// The file is not a database or is damaged (rather than, say, locked or missing).
bool looksDamaged(const QString& openError);

// Copies every key that still reads into a new store at `target`, key by key,
// skipping what fails, with the texts kept aside; how many keys were saved,
// or nothing when none could be. Reads a copy of the file and its log, so
// the damaged file is never written, not even by a checkpoint.
std::optional<int> salvage(const QString& damaged, const QString& target, const Clock& clock);

// Moves the file (and its write-ahead log) aside: "<name>.damaged-<time>".
// Gives the new name, or nothing when it could not be moved.
std::optional<QString> moveAside(const QString& path, const Clock& clock);

// The newest automatic copy in `folder`, if any.
std::optional<QString> newestCopy(const QString& folder);

} // namespace recovery
} // namespace hourbloom
