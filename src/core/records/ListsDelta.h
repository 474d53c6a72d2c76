#pragma once

#include "core/records/RecordChanges.h"

namespace hourbloom {

// What one change did to the home page's three lists. Whoever changes them
// (an action, the rules after it, a merge) says so here, and whoever shows or
// writes them applies only that.
struct ListsDelta
{
    RecordChanges activities;
    RecordChanges todos;
    RecordChanges schedules;
    // The lists were read again from the store: no id says what changed.
    bool reloaded = false;

    bool isEmpty() const
    {
        return !reloaded && activities.isEmpty() && todos.isEmpty() && schedules.isEmpty();
    }
    ListsDelta& operator+=(const ListsDelta& later)
    {
        activities += later.activities;
        todos += later.todos;
        schedules += later.schedules;
        reloaded = reloaded || later.reloaded;
        return *this;
    }

    friend bool operator==(const ListsDelta&, const ListsDelta&) = default;
};

} // namespace hourbloom
