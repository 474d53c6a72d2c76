#pragma once

#include "RecordField.h"
#include "RecordValues.h"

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
    QJsonObject stored;

    static Schedule fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
    // Differs when any field differs (members kept from other versions never change).
    size_t fingerprint() const;

    friend bool operator==(const Schedule&, const Schedule&) = default;
};

using ScheduleList = QList<Schedule>;

} // namespace hourbloom
