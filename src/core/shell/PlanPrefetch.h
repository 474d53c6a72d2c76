#pragma once

#include "core/records/Activity.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"
#include "core/store/KeyValueStore.h"

#include <QList>
#include <future>
#include <memory>
#include <optional>

namespace hourbloom {

// The plan's three lists, read through a connection of their own and parsed on
// another thread while the window is being built: a plan kept for years then
// holds up the first frame only for what is left of that work.
class PlanPrefetch final
{
public:
    struct Lists
    {
        StoreRead activityText;
        StoreRead todoText;
        StoreRead scheduleText;
        // Nothing where the direct reader declined the text.
        std::optional<QList<Activity>> activities;
        std::optional<QList<Todo>> todos;
        std::optional<QList<Schedule>> schedules;
    };

    // The records of the three texts; a long list is parsed on a second thread.
    static Lists parse(StoreRead activityText, StoreRead todoText, StoreRead scheduleText);

    // Nothing for a store in memory, inside a transaction, or when no thread
    // can be had: the lists are then read in turn.
    static std::unique_ptr<PlanPrefetch> start(const KeyValueStore& store);
    ~PlanPrefetch();

    // What was read, when it is still what the store holds: none of the three
    // keys was written since the reading began, and the reading itself worked.
    // Nothing otherwise; the caller reads through the store, which reports.
    std::optional<Lists> take(const KeyValueStore& store);

private:
    PlanPrefetch(quint64 revision, std::future<std::optional<Lists>> pending);

    quint64 m_revision;
    std::future<std::optional<Lists>> m_pending;
};

} // namespace hourbloom
