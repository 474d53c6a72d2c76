#pragma once

#include <QCoreApplication>
#include <QString>

namespace hourbloom {

class Clock;

// What the user is offered when the store file is damaged: it is never
// written over, not even by a checkpoint. Everything that still reads is
// first saved key by key into a new store, from a copy of the file and its
// log; the user then chooses the newest automatic copy, what was saved, or to
// quit. The replacement is made ready first; only then is the damaged file
// (with its log) moved aside under a timestamped name, so a step that fails
// leaves everything as it was, and says so.
class DamagedStoreDialog final
{
    Q_DECLARE_TR_FUNCTIONS(hourbloom::DamagedStoreDialog)

public:
    // True when a store is in place to open again.
    static bool recover(const QString& path, const QString& error, const Clock& clock);

private:
    // A step after the answer failed: nothing was changed, and the user hears why.
    static bool tellNothingChanged(const QString& what);
};

} // namespace hourbloom
