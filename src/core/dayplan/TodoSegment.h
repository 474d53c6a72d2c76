#pragma once

#include "core/records/RecordValues.h"

#include <QList>
#include <QString>

namespace hourbloom {

// One pomodoro of a todo placed on the day: planned on a segment, planned
// past the last segment (overflow), or where it was actually run.
struct TodoSegment
{
    qint64 todoId = 0;
    qint64 priority = 0;
    QString todoTitle;
    int todoIndex = 1; // which pomodoro of the todo, from 1
    qint64 start = 0;
    qint64 end = 0;
    PomoType pomoType = PomoType::Tomato;
    int segment = -1; // the day's segment it occupies (its index), -1 for none
    QString category; // "working" or "living"
    bool overflow = false;
    bool completed = false;
    bool usingRealPomo = false;

    friend bool operator==(const TodoSegment&, const TodoSegment&) = default;
};

using TodoSegments = QList<TodoSegment>;

} // namespace hourbloom
