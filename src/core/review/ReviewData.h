#pragma once

#include "core/review/ReviewStats.h"

namespace hourbloom {

class KeyValueStore;

namespace review {

// What the review looks at, read from the store (nothing is written).
struct ReviewLists
{
    TodoList todos;
    ActivitySheet activities;
    QList<TrackedTask> tasks;
    QString readError; // set when a list could not be read; the rest still counts
};

ReviewLists readReviewLists(const KeyValueStore& store);

} // namespace review
} // namespace hourbloom
