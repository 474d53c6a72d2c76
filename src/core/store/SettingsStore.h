#pragma once

#include "core/store/Settings.h"

#include <QObject>
#include <QStringList>

namespace hourbloom {

class KeyValueStore;

// The live settings record ("setting"). Every change, at any depth, writes the
// whole record back at once.
class SettingsStore final : public QObject
{
    Q_OBJECT

public:
    explicit SettingsStore(KeyValueStore& store, QObject* parent = nullptr);

    Settings settings() const { return Settings(m_record); }
    const QJsonObject& record() const { return m_record; }

    // Sets the field at `path` ({"durations", "workDuration"}), creating the
    // objects on the way; an unchanged value changes nothing.
    void setValue(const QStringList& path, const QJsonValue& value);

    void resetSettings();
    void resetDurations();
    void resetStyle();

Q_SIGNALS:
    void changed();

private:
    void replaceRecord(QJsonObject record);
    void save();

    KeyValueStore& m_store;
    QJsonObject m_record;
};

} // namespace hourbloom
