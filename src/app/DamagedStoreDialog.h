#pragma once

#include <QString>

namespace hourbloom {

// What the user is offered when the store file cannot be used (not a
// database, damaged): it is never written over. Everything that still reads
// is first saved key by key into a new store; the user then chooses the
// newest automatic copy, what was saved, or to quit. Either choice moves the
// file aside under a timestamped name.
class DamagedStoreDialog final
{
public:
    // True when a store is in place to open again.
    static bool recover(const QString& path, const QString& error);
};

} // namespace hourbloom
