#include "core/store/SettingsStore.h"

#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace {

QJsonObject withValue(QJsonObject object, QStringList::const_iterator first,
                      QStringList::const_iterator last, const QJsonValue& value,
                      bool* replacesOtherKind)
{
    if (std::next(first) == last) {
        object.insert(*first, value);
        return object;
    }
    const QJsonValue member = object.value(*first);
    *replacesOtherKind = *replacesOtherKind || !(member.isObject() || member.isUndefined());
    object.insert(*first,
                  withValue(member.toObject(), std::next(first), last, value, replacesOtherKind));
    return object;
}

} // namespace

SettingsStore::SettingsStore(KeyValueStore& store, QObject* parent)
    : QObject(parent), m_store(store),
      m_record(loadWithDefaults(store, StorageKeys::GLOBAL_SETTINGS, Settings::defaults()))
{
}

void SettingsStore::setValue(const QStringList& path, const QJsonValue& value)
{
    if (path.isEmpty()) {
        return;
    }
    bool replacesOtherKind = false;
    QJsonObject record = withValue(m_record, path.cbegin(), path.cend(), value, &replacesOtherKind);
    if (replacesOtherKind) {
        // A group stored as another kind of value becomes one: kept first.
        keepAsideStored(m_store, StorageKeys::GLOBAL_SETTINGS);
    }
    replaceRecord(std::move(record));
}

void SettingsStore::resetSettings()
{
    replaceRecord(Settings::defaults());
}

void SettingsStore::resetDurations()
{
    setValue({QStringLiteral("durations")}, Settings::defaultDurations());
}

void SettingsStore::resetStyle()
{
    setValue({QStringLiteral("style")}, Settings::defaultStyle());
}

void SettingsStore::replaceRecord(QJsonObject record)
{
    if (record == m_record) {
        return;
    }
    m_record = std::move(record);
    save();
    Q_EMIT changed();
}

void SettingsStore::save()
{
    if (const StoreResult saved = saveJson(m_store, StorageKeys::GLOBAL_SETTINGS, m_record);
        !saved) {
        qCCritical(lcStore).noquote() << "Failed to save to localStorage:" << saved.error;
    }
}

} // namespace hourbloom
