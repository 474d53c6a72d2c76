#include "core/shell/DayRollOver.h"

#include "core/common/DateHelpers.h"
#include "core/shell/AppDateService.h"
#include "core/shell/HomeLists.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_DECLARE_LOGGING_CATEGORY(lcHome)

namespace {

void logFailure(const StoreResult& result)
{
    if (!result) {
        qCCritical(lcHome).noquote() << "Failed to save the day seen:" << result.error;
    }
}

} // namespace

DayRollOver::DayRollOver(KeyValueStore& store, HomeLists& lists, AppDateService& dates,
                         QObject* parent)
    : QObject(parent), m_store(store), m_lists(lists), m_dates(dates)
{
}

void DayRollOver::checkAtStart()
{
    // The lists' first action, so every rule runs on what was read, in the
    // same transaction as a roll-over and the day it saw.
    m_lists.act([this](ActivityOperations& ops) {
        const StoreRead read = m_store.read(StorageKeys::LAST_HOME_DAY);
        const QString today = dates::formatAnyDate(m_dates.systemDateTimestamp());
        const QString seen =
            read.hasText() ? json::parse(read.text()).value_or(QJsonValue()).toString() : QString();
        if (read.failed() || seen == today) {
            return ListsDelta{};
        }
        if (!seen.isEmpty() && seen < today) {
            const ListsDelta changed = ops.rollOverDay(m_dates.systemDateTimestamp());
            logFailure(saveJson(m_store, StorageKeys::LAST_HOME_DAY, today));
            return changed;
        }
        logFailure(saveJson(m_store, StorageKeys::LAST_HOME_DAY, today));
        return ListsDelta{};
    });
}

void DayRollOver::check()
{
    if (m_dates.checkRollOver()) {
        rollOverTo(m_dates.systemDateTimestamp());
    }
}

void DayRollOver::rollOverTo(qint64 newDay)
{
    m_lists.act([&](ActivityOperations& ops) {
        const ListsDelta changed = ops.rollOverDay(newDay);
        logFailure(saveJson(m_store, StorageKeys::LAST_HOME_DAY, dates::formatAnyDate(newDay)));
        return changed;
    });
}

} // namespace hourbloom
