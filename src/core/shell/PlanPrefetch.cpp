#include "core/shell/PlanPrefetch.h"

#include "core/store/RecordListReader.h"
#include "core/store/StorageKeys.h"

#include <system_error>

namespace hourbloom {

namespace {

template <typename Record> std::optional<QList<Record>> parse(const StoreRead& read)
{
    return read.hasText() ? readRecordList<Record>(*read.utf8) : std::nullopt;
}

} // namespace

std::unique_ptr<PlanPrefetch> PlanPrefetch::start(const KeyValueStore& store)
{
    // Another connection sees only what is committed.
    if (KeyValueStore::isInMemory(store.path()) || store.inTransaction()) {
        return nullptr;
    }
    try {
        auto pending =
            std::async(std::launch::async, [path = store.path()]() -> std::optional<Lists> {
                std::optional<QList<StoreRead>> texts = KeyValueStore::readAside(
                    path, {StorageKeys::ACTIVITY, StorageKeys::TODO, StorageKeys::SCHEDULE});
                if (!texts || texts->size() != 3) {
                    return std::nullopt;
                }
                Lists lists{(*texts)[0], (*texts)[1], (*texts)[2], {}, {}, {}};
                lists.activities = parse<Activity>(lists.activityText);
                lists.todos = parse<Todo>(lists.todoText);
                lists.schedules = parse<Schedule>(lists.scheduleText);
                return lists;
            });
        return std::unique_ptr<PlanPrefetch>(
            new PlanPrefetch(store.revision(), std::move(pending)));
    } catch (const std::system_error&) {
        return nullptr;
    }
}

PlanPrefetch::PlanPrefetch(quint64 revision, std::future<std::optional<Lists>> pending)
    : m_revision(revision), m_pending(std::move(pending))
{
}

PlanPrefetch::~PlanPrefetch() = default; // the future waits for its thread

std::optional<PlanPrefetch::Lists> PlanPrefetch::take(const KeyValueStore& store)
{
    if (!m_pending.valid()) {
        return std::nullopt;
    }
    std::optional<Lists> lists = m_pending.get();
    for (const QString& key : {StorageKeys::ACTIVITY, StorageKeys::TODO, StorageKeys::SCHEDULE}) {
        if (store.revisionOf(key) > m_revision) {
            return std::nullopt;
        }
    }
    return lists;
}

} // namespace hourbloom
