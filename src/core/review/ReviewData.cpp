/*
 * Reads the three lists behind the review, each under its own storage key. All three reads are
 * given the same error text, so the caller has one place to look.
 */
#include "core/review/ReviewData.h"

#include "core/store/StorageKeys.h"
#include "core/store/StoredList.h"

namespace hourbloom::review {

ReviewLists readReviewLists(const KeyValueStore& store)
{
    ReviewLists lists;
    lists.todos =
        readStoredList<Todo>(StorageKeys::TODO, store.read(StorageKeys::TODO), &lists.readError);
    lists.activities = readStoredList<Activity>(
        StorageKeys::ACTIVITY, store.read(StorageKeys::ACTIVITY), &lists.readError);
    lists.tasks = readStoredList<TrackedTask>(StorageKeys::TASK, store.read(StorageKeys::TASK),
                                              &lists.readError);
    return lists;
}

} // namespace hourbloom::review
