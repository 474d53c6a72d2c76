#include "core/shell/PlanPrefetch.h"

#include "core/store/RecordListReader.h"
#include "core/store/StorageKeys.h"

#include <system_error>

namespace hourbloom {

namespace {

// Below this size a second thread costs more than it saves.
constexpr qsizetype parallelReadBytes = 256 * 1024;

// Reads a long list on another thread while the caller reads the next one: a
// plan kept for years holds thousands of records in each list.
template <typename Record>
std::future<std::optional<QList<Record>>> parseAside(const StoreRead& read)
{
    if (!read.hasText() || read.utf8->size() < parallelReadBytes) {
        return {};
    }
    try {
        return std::async(std::launch::async,
                          [text = *read.utf8] { return readRecordList<Record>(text); });
    } catch (const std::system_error&) {
        return {}; // no thread to be had: read in turn
    }
}

template <typename Record>
std::optional<QList<Record>> parseHere(const StoreRead& read,
                                       std::future<std::optional<QList<Record>>>* aside = nullptr)
{
    if (aside && aside->valid()) {
        return aside->get();
    }
    return read.hasText() ? readRecordList<Record>(*read.utf8) : std::nullopt;
}

} // namespace

PlanPrefetch::Lists PlanPrefetch::parse(StoreRead activityText, StoreRead todoText,
                                        StoreRead scheduleText)
{
    Lists lists{std::move(activityText), std::move(todoText), std::move(scheduleText), {}, {}, {}};
    auto activitiesAside = parseAside<Activity>(lists.activityText);
    lists.todos = parseHere<Todo>(lists.todoText);
    lists.schedules = parseHere<Schedule>(lists.scheduleText);
    lists.activities = parseHere<Activity>(lists.activityText, &activitiesAside);
    return lists;
}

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
                return parse((*texts)[0], (*texts)[1], (*texts)[2]);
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
