#include "core/shell/DayRollOver.h"

#include "core/common/DateHelpers.h"
#include "core/shell/AppDateService.h"
#include "core/shell/HomeLists.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QDate>
#include <QLoggingCategory>

namespace hourbloom {

Q_DECLARE_LOGGING_CATEGORY(lcHome)

DayRollOver::DayRollOver(KeyValueStore& store, HomeLists& lists, AppDateService& dates,
                         QObject* parent)
    : QObject(parent), m_store(store), m_lists(lists), m_dates(dates)
{
    connect(&lists, &HomeLists::writing, this, &DayRollOver::writeDaySeen);
    connect(&lists, &HomeLists::written, this, [this](bool saved) {
        if (saved) {
            m_unsavedDay.clear();
        }
    });
}

DayRollOver::~DayRollOver()
{
    if (!m_unsavedDay.isEmpty()) {
        // A day seen that did not land yet goes before the page does.
        m_lists.act([](ActivityOperations&) { return ListsDelta{}; });
    }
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
        if (read.hasText() && !QDate::fromString(seen, Qt::ISODate).isValid()) {
            // Not a day this version reads: kept before today replaces it.
            keepAsideUnreadable(m_store, StorageKeys::LAST_HOME_DAY, read.text());
        }
        m_unsavedDay = today;
        if (!seen.isEmpty() && seen < today) {
            return ops.rollOverDay(m_dates.systemDateTimestamp());
        }
        return ListsDelta{};
    });
}

void DayRollOver::check()
{
    if (m_dates.checkRollOver()) {
        const qint64 newDay = m_dates.systemDateTimestamp();
        m_lists.act([&](ActivityOperations& ops) {
            m_unsavedDay = dates::formatAnyDate(newDay);
            return ops.rollOverDay(newDay);
        });
    }
}

void DayRollOver::writeDaySeen()
{
    // A day the store refuses to write (unread, or not kept aside) must not
    // take the action's lists down with it.
    if (m_unsavedDay.isEmpty() || !m_store.writeRefusal(StorageKeys::LAST_HOME_DAY).isNull()) {
        return;
    }
    if (const StoreResult saved = saveJson(m_store, StorageKeys::LAST_HOME_DAY, m_unsavedDay);
        !saved) {
        qCCritical(lcHome).noquote() << "Failed to save the day seen:" << saved.error;
    }
}

} // namespace hourbloom
