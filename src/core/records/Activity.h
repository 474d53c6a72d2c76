#pragma once

#include "core/records/RecordField.h"
#include "core/records/RecordValues.h"
#include "core/store/ScannedValue.h"

#include <QByteArrayView>

namespace hourbloom {

// An entry of the activity sheet: a to-do ("T") or an appointment ("S").
struct Activity
{
    RecordField<qint64> id;
    RecordField<ActivityClass> activityClass; // stored as "class"
    RecordField<QString> title;
    RecordField<ActivityStatus> status;
    RecordField<qint64> parentId;
    RecordField<QList<qint64>> tagIds;
    RecordField<qint64> taskId;
    RecordField<PomoType> pomoType;
    RecordField<QString> estPomoI;
    RecordField<qint64> dueDate;
    RecordField<DueRange> dueRange;
    RecordField<QString> location;
    RecordField<bool> isUntaetigkeit;
    RecordField<InterruptionClass> interruption;
    RecordField<qint64> projectId;
    // Members this version does not read (from other versions), written back as they were.
    QJsonObject stored;

    static Activity fromJson(const QJsonObject& object);
    // Reads one member into its field; false when no field has that name.
    bool readMember(QByteArrayView key, const ScannedValue& value);
    QJsonObject toJson() const;
    // Differs when any field differs (members kept from other versions never change).
    size_t fingerprint() const;

    // An absent type is a work pomodoro.
    PomoType effectivePomoType() const { return pomoType.valueOr(PomoType::Tomato); }

    friend bool operator==(const Activity&, const Activity&) = default;
};

using ActivitySheet = QList<Activity>;

} // namespace hourbloom

// Its members (Qt's shared containers, optionals of them, one owning pointer)
// may be moved in memory as bytes: lists of thousands grow without moving
// each record one by one.
Q_DECLARE_TYPEINFO(hourbloom::Activity, Q_RELOCATABLE_TYPE);
