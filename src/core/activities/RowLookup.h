/*
 * Linear searches that return a pointer into the list itself, or null when nothing matches. Adding
 * or removing records can invalidate that pointer, so use it before the list changes size.
 */
#pragma once

#include <QList>

namespace hourbloom::rowlookup {

template <typename Record> Record* findById(QList<Record>& list, qint64 id)
{
    for (Record& record : list) {
        // A record without an id compares as an empty optional and matches no id.
        if (record.id.optional() == id) {
            return &record;
        }
    }
    return nullptr;
}

template <typename Record> const Record* findById(const QList<Record>& list, qint64 id)
{
    for (const Record& record : list) {
        if (record.id.optional() == id) {
            return &record;
        }
    }
    return nullptr;
}

// The first row of a list that belongs to the activity.
template <typename Row> Row* rowOf(QList<Row>& rows, qint64 activityId)
{
    for (Row& row : rows) {
        if (row.activityId.optional() == activityId) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace hourbloom::rowlookup
