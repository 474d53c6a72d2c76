/*
 * Folds successive row changes into their net effect for each id. Merging replays the later sets
 * through the same four methods, so a merged result follows the same rules as changes recorded one
 * by one.
 */
#include "core/records/RecordChanges.h"

namespace hourbloom {

void RecordChanges::insert(qint64 id)
{
    if (removed.remove(id)) {
        // The id is back: for whoever saw it go, it is the same row, changed.
        update(id);
        moved.insert(id);
        return;
    }
    inserted.insert(id);
}

void RecordChanges::remove(qint64 id)
{
    updated.remove(id);
    moved.remove(id);
    // A row inserted and removed within the same span leaves no trace.
    if (!inserted.remove(id)) {
        removed.insert(id);
    }
}

void RecordChanges::move(qint64 id)
{
    // An inserted row is reported whole, so a move or update of it adds nothing.
    if (!inserted.contains(id)) {
        moved.insert(id);
    }
}

void RecordChanges::update(qint64 id)
{
    if (!inserted.contains(id)) {
        updated.insert(id);
    }
}

RecordChanges& RecordChanges::operator+=(const RecordChanges& later)
{
    withoutId = withoutId || later.withoutId;
    for (const qint64 id : later.inserted) {
        insert(id);
    }
    for (const qint64 id : later.removed) {
        remove(id);
    }
    for (const qint64 id : later.moved) {
        move(id);
    }
    for (const qint64 id : later.updated) {
        update(id);
    }
    return *this;
}

} // namespace hourbloom
