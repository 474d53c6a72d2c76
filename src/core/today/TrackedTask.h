#pragma once

#include "core/today/InterruptionRecord.h"
#include "core/today/RatingRecord.h"

namespace hourbloom {

// A task record under "taskTrack": the diary of one piece of work and its
// three series of observations, oldest first.
struct TrackedTask
{
    RecordField<qint64> id;
    RecordField<QString> activityTitle;
    RecordField<QString> projectName;
    RecordField<QString> source; // "todo", "schedule" or "activity"
    RecordField<qint64> sourceId;
    RecordField<QList<EnergyRecord>> energyRecords;
    RecordField<QList<RewardRecord>> rewardRecords;
    RecordField<QList<InterruptionRecord>> interruptionRecords;
    RecordField<QString> description; // Markdown
    // Members this version does not read, written back as they were.
    QJsonObject stored;

    static TrackedTask fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    friend bool operator==(const TrackedTask&, const TrackedTask&) = default;
};

} // namespace hourbloom
