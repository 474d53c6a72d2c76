#pragma once

#include "core/records/RecordField.h"
#include "core/records/RecordValues.h"
#include "core/store/ScannedValue.h"

#include <QByteArrayView>

namespace hourbloom {

// An appointment's row; it belongs to the local day of its start, or to none.
struct Schedule
{
    RecordField<qint64> id;
    RecordField<qint64> activityId;
    RecordField<QString> activityTitle;
    RecordField<DueRange> activityDueRange;
    RecordField<ActivityStatus> status;
    RecordField<QString> projectName;
    RecordField<QString> location;
    RecordField<bool> isUntaetigkeit;
    RecordField<qint64> taskId;
    RecordField<InterruptionClass> interruption;
    RecordField<qint64> doneTime;
    // Members this version does not read (from other versions), written back as they were.
    QJsonObject stored;

    static Schedule fromJson(const QJsonObject& object);
    // Reads one member into its field; false when no field has that name.
    bool readMember(QByteArrayView key, const ScannedValue& value);
    QJsonObject toJson() const;
    // Differs when any field differs (members kept from other versions never change).
    size_t fingerprint() const;

    friend bool operator==(const Schedule&, const Schedule&) = default;
};

using ScheduleList = QList<Schedule>;

} // namespace hourbloom

// Its members (Qt's shared containers, optionals of them, one owning pointer)
// may be moved in memory as bytes: lists of thousands grow without moving
// each record one by one.
Q_DECLARE_TYPEINFO(hourbloom::Schedule, Q_RELOCATABLE_TYPE);
