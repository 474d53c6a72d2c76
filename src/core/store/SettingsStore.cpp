/*
 * Holds the settings record in memory, loaded with defaults, and passes changes through one path.
 * That path compares the new record with the current one, swaps it in, saves it and then signals
 * the groups that differ.
 */
#include "core/store/SettingsStore.h"

#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_DECLARE_LOGGING_CATEGORY(lcStore)

SettingsStore::SettingsStore(KeyValueStore& store, QObject* parent)
    : QObject(parent), m_store(store),
      m_record(loadWithDefaults(store, StorageKeys::GLOBAL_SETTINGS, Settings::defaults()))
{
}

void SettingsStore::keepAside()
{
    keepAsideStored(m_store, StorageKeys::GLOBAL_SETTINGS);
}

// Fields without a default, such as the export path, disappear here.
void SettingsStore::resetSettings()
{
    replaceRecord(Settings::defaults());
}

void SettingsStore::resetDurations()
{
    set(&Settings::resetDurations);
}

void SettingsStore::resetStyle()
{
    set(&Settings::resetStyle);
}

void SettingsStore::replaceRecord(QJsonObject record)
{
    if (record == m_record) {
        return;
    }
    // Worked out before the move, while the old record still exists.
    const Settings::Groups changed = Settings::changedGroups(m_record, record);
    m_record = std::move(record);
    // Saved before the signals, so a slot that reads the settings finds the new record.
    save();
    if (changed.testFlag(Settings::Group::Timer)) {
        Q_EMIT timerChanged();
    }
    if (changed.testFlag(Settings::Group::Layout)) {
        Q_EMIT layoutChanged();
    }
    if (changed.testFlag(Settings::Group::Sheet)) {
        Q_EMIT sheetChanged();
    }
    if (changed.testFlag(Settings::Group::General)) {
        Q_EMIT generalChanged();
    }
}

void SettingsStore::save()
{
    // A failed save is logged, and the new record stays in use in memory.
    if (const StoreResult saved = saveJson(m_store, StorageKeys::GLOBAL_SETTINGS, m_record);
        !saved) {
        qCCritical(lcStore).noquote() << "Failed to save to localStorage:" << saved.error;
    }
}

} // namespace hourbloom
