#pragma once

#include <QSet>
#include <QtGlobal>
#include <optional>

namespace hourbloom {

// What happened to one record list, by record id: the records that came,
// went, changed their place among the others, or changed their fields. An
// action says what it did; a merge or a sync can say the same.
struct RecordChanges
{
    QSet<qint64> inserted;
    QSet<qint64> removed;
    QSet<qint64> moved;
    QSet<qint64> updated;
    // A record without an id (stored data may hold one) came, went or changed:
    // only a look at the whole list tells what.
    bool withoutId = false;

    bool isEmpty() const
    {
        return !withoutId && inserted.isEmpty() && removed.isEmpty() && moved.isEmpty() &&
               updated.isEmpty();
    }
    // Records came, went or moved: the list's order of ids is not what it was.
    bool reshapes() const
    {
        return withoutId || !inserted.isEmpty() || !removed.isEmpty() || !moved.isEmpty();
    }

    // Each keeps the whole consistent: a record both inserted and updated is
    // only inserted, one inserted and removed again never was.
    void insert(qint64 id);
    void remove(qint64 id);
    void move(qint64 id);
    void update(qint64 id);
    // The same for a record's id as it is stored, which may be absent.
    void insert(std::optional<qint64> id) { id ? insert(*id) : void(withoutId = true); }
    void remove(std::optional<qint64> id) { id ? remove(*id) : void(withoutId = true); }
    void update(std::optional<qint64> id) { id ? update(*id) : void(withoutId = true); }
    // What `later` did after these changes.
    RecordChanges& operator+=(const RecordChanges& later);

    friend bool operator==(const RecordChanges&, const RecordChanges&) = default;
};

} // namespace hourbloom
