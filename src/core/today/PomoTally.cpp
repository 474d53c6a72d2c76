#include "core/today/PomoTally.h"

#include "core/common/CheckedNumber.h"
#include "core/records/RecordValues.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcTally, "hourbloom.tally")

PomoTally::PomoTally(KeyValueStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    reload();
}

void PomoTally::reload()
{
    m_global = 0;
    m_daily = {};
    m_dailyStored = false;
    m_dailyFailed = false;
    m_globalStored = true;
    // What was stored is what is shown: nothing of the tally waits to be saved.
    m_store.forgetUnsaved(StorageKeys::GLOBAL_POMO_COUNT);
    m_store.forgetUnsaved(StorageKeys::DAILY_POMOS);
    // A key the store could not read stays as it is: the store refuses to
    // write it for the rest of the run.
    if (const StoreRead read = m_store.read(StorageKeys::GLOBAL_POMO_COUNT); read.utf8) {
        const QString text = read.text();
        const auto count = leadingInteger(text);
        m_global = count && *count >= 0 ? *count : 0;
        // Anything but the count as it is written ("12abc", "1e999999", "-3")
        // would be lost with the next count.
        if (!text.isEmpty() && text != QString::number(m_global)) {
            keepAsideUnreadable(m_store, StorageKeys::GLOBAL_POMO_COUNT, text);
        }
    }
    if (const StoreRead read = m_store.read(StorageKeys::DAILY_POMOS); read.hasText()) {
        const QString text = read.text();
        const auto value = json::parse(text);
        if (value && value->isObject()) {
            m_daily = value->toObject();
        } else {
            // Read as empty, as before; but kept, since the next save replaces it.
            keepAsideUnreadable(m_store, StorageKeys::DAILY_POMOS, text);
        }
    }
}

namespace {

// A day's count as stored; one that cannot be a count reads as none.
qint64 storedCount(const QJsonObject& day)
{
    return checked::integer(day.value(QLatin1String("count")), 0, checked::maxExact).value_or(0);
}

// A day's entry this version reads in full: an object with a count and a
// difference that are whole numbers.
bool readsWhole(const QJsonValue& day)
{
    const QJsonObject entry = day.toObject();
    const QJsonValue count = entry.value(QLatin1String("count"));
    const QJsonValue diff = entry.value(QLatin1String("diff"));
    return day.isObject() &&
           (count.isUndefined() || checked::integer(count, 0, checked::maxExact)) &&
           (diff.isUndefined() || checked::integer(diff));
}

} // namespace

qint64 PomoTally::countOf(const TodoList& todos)
{
    qint64 count = 0;
    for (const Todo& todo : todos) {
        // An absent type does not count here: only todos marked 🍅.
        if (todo.pomoType.optional() != PomoType::Tomato || !todo.realPomo.has()) {
            continue;
        }
        for (qint64 done : *todo.realPomo) {
            count += done;
        }
    }
    return count;
}

void PomoTally::setTodosForDate(const QString& dateKey, const TodoList& todos)
{
    m_todosByDate.insert(dateKey, todos);
    const qint64 count = countOf(todos);
    const QJsonValue stored = m_daily.value(dateKey);
    const QJsonObject before = stored.toObject();
    const qint64 previous = storedCount(before);
    const qint64 diff = count - previous;
    QJsonObject entry = before;
    entry.insert(QLatin1String("count"), count);
    entry.insert(QLatin1String("diff"), diff);
    m_daily.insert(dateKey, entry);
    if (diff != 0) {
        m_global = qMax<qint64>(0, m_global + diff);
    }
    // A count that did not land before goes with this one.
    if (diff != 0 || !m_globalStored) {
        saveGlobal();
    }
    // Called after every action on the day's todos; the same text needs no write.
    if (entry != before || !m_dailyStored) {
        if (!stored.isUndefined() && !readsWhole(stored)) {
            // The day's entry is replaced: what it held is kept first.
            keepAsideStored(m_store, StorageKeys::DAILY_POMOS);
        }
        saveDaily();
    }
    Q_EMIT changed();
}

qint64 PomoTally::getPomoCountByDate(const QString& dateKey) const
{
    return storedCount(m_daily.value(dateKey).toObject());
}

void PomoTally::resetGlobalPomoCount()
{
    m_global = 0;
    saveGlobal();
    Q_EMIT changed();
}

void PomoTally::setInitialGlobalCount(qint64 count)
{
    m_global = qMax<qint64>(0, count);
    saveGlobal();
    Q_EMIT changed();
}

void PomoTally::resetAndSetInitial(qint64 count)
{
    m_daily = {};
    m_todosByDate.clear();
    setInitialGlobalCount(count);
    saveDaily();
}

void PomoTally::saveGlobal()
{
    if (const StoreResult saved =
            m_store.set(StorageKeys::GLOBAL_POMO_COUNT, QString::number(m_global));
        !(m_globalStored = saved.ok())) {
        qCCritical(lcTally).noquote() << "Failed to save the pomodoro count:" << saved.error;
    }
}

void PomoTally::saveDaily()
{
    const StoreResult saved = saveJson(m_store, StorageKeys::DAILY_POMOS, m_daily);
    m_dailyStored = saved.ok();
    m_dailyFailed = !saved;
    if (!saved) {
        qCCritical(lcTally).noquote() << "Failed to save the daily pomodoros:" << saved.error;
    }
}

} // namespace hourbloom
