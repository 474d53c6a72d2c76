#pragma once

#include "core/store/Settings.h"

#include <QObject>

namespace hourbloom {

class KeyValueStore;

// The live settings record ("setting"), its one writer. Every change writes
// the whole record back at once and signals the groups of the fields it
// changed.
class SettingsStore final : public QObject
{
    Q_OBJECT

public:
    explicit SettingsStore(KeyValueStore& store, QObject* parent = nullptr);

    Settings settings() const { return Settings(m_record); }
    const QJsonObject& record() const { return m_record; }

    // Changes the record through one of the typed setters of `Settings`:
    // set(&Settings::setLeftWidth, 240). An unchanged value writes nothing.
    template <typename... Params, typename... Args>
    void set(void (Settings::*setter)(Params...), Args&&... args)
    {
        Settings next(m_record);
        (next.*setter)(std::forward<Args>(args)...);
        if (next.replacedOtherKind()) {
            keepAside();
        }
        replaceRecord(next.takeRecord());
    }

    void resetSettings();
    void resetDurations();
    void resetStyle();

Q_SIGNALS:
    // One for each group of fields that changed (`Settings::Group`).
    void timerChanged();
    void layoutChanged();
    void sheetChanged();
    void generalChanged();

private:
    // Keeps the stored text aside before a write replaces what it holds.
    void keepAside();
    void replaceRecord(QJsonObject record);
    void save();

    KeyValueStore& m_store;
    QJsonObject m_record;
};

} // namespace hourbloom
