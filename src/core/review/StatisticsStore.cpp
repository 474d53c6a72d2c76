/*
 * Keeps a log of clicks in memory and writes the whole of it back through the key-value store
 * after each change. The constructor reads the stored object leniently, putting defaults where a
 * member is unusable, and has the stored value set aside when that reading would lose something.
 * Recording and clearing both end in save(), which writes what state() builds and then announces
 * the change.
 */
#include "core/review/StatisticsStore.h"

#include "core/common/CheckedNumber.h"
#include "core/common/Clock.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcStatistics, "hourbloom.statistics")

StatisticsStore::StatisticsStore(KeyValueStore& store, const Clock& clock, QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock)
{
    const QJsonValue value = loadJson(store, StorageKeys::STATISTICS, QJsonObject());
    const QJsonObject stored = value.toObject();
    // An unusable lastId reads as 0, and the loop below raises it to the highest id found: clicks
    // 5 and 7 without a lastId give 7, so the next click is 8.
    m_lastId =
        checked::integer(stored.value(QLatin1String("lastId")), 0, checked::maxExact).value_or(0);
    const QJsonArray clicks = stored.value(QLatin1String("clicks")).toArray();
    for (const QJsonValue& entry : clicks) {
        const QJsonObject click = entry.toObject();
        const auto number = [&](const char* key) {
            return checked::integer(click.value(QLatin1String(key)), 0, checked::maxExact)
                .value_or(0);
        };
        m_clicks.append(
            {number("id"), click.value(QLatin1String("label")).toString(), number("timestamp")});
        // Ids must keep rising even if lastId was lost.
        m_lastId = qMax(m_lastId, m_clicks.last().id);
    }
    // The next click writes the log as read: whatever did not read back
    // (another kind of value, members of the wrong kind) is kept first.
    if (!value.isObject() || !json::keepsEveryMember(stored, state())) {
        keepAsideStored(store, StorageKeys::STATISTICS);
    }
}

void StatisticsStore::recordClick(const QString& label)
{
    recordClick(label, m_clock.nowMs());
}

void StatisticsStore::recordClick(const QString& label, qint64 timestampMs)
{
    m_clicks.append({++m_lastId, label, timestampMs});
    save();
}

void StatisticsStore::clearClicks()
{
    // Numbering starts over with the list, so the first click after a clear gets id 1.
    m_lastId = 0;
    m_clicks.clear();
    save();
}

QJsonObject StatisticsStore::state() const
{
    QJsonArray clicks;
    for (const ClickRecord& click : std::as_const(m_clicks)) {
        clicks.append(QJsonObject{{QLatin1String("id"), click.id},
                                  {QLatin1String("label"), click.label},
                                  {QLatin1String("timestamp"), click.timestamp}});
    }
    return {{QLatin1String("clicks"), clicks}, {QLatin1String("lastId"), m_lastId}};
}

void StatisticsStore::save()
{
    if (const StoreResult saved = saveJson(m_store, StorageKeys::STATISTICS, state()); !saved) {
        qCCritical(lcStatistics).noquote() << "Failed to save the click log:" << saved.error;
    }
    // Sent even when the write failed, because the list in memory has changed either way.
    Q_EMIT changed();
}

} // namespace hourbloom
