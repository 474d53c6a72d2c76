#pragma once

#include "core/dayplan/TimetableBlock.h"

#include <QObject>

namespace hourbloom {

class KeyValueStore;

// The home page's two timetables and which one is on show ("work" each time
// the page opens). The one writer of their stored keys.
class Timetables final : public QObject
{
    Q_OBJECT

public:
    explicit Timetables(KeyValueStore& store, QObject* parent = nullptr);

    const QString& type() const { return m_type; }
    const TimetableBlocks& blocks() const;

    // The shown type's blocks become these, and are stored.
    void updateBlocks(const TimetableBlocks& blocks);
    // That type back to its defaults ("work", or else entertainment).
    void resetSchedule(const QString& type);
    void changeType(const QString& type);

Q_SIGNALS:
    void changed();

private:
    TimetableBlocks& blocksOf(const QString& type);

    KeyValueStore& m_store;
    QString m_type;
    TimetableBlocks m_work;
    TimetableBlocks m_entertainment;
};

} // namespace hourbloom
