#pragma once

#include "core/records/RecordField.h"

#include <QJsonObject>

namespace hourbloom {

// An energy or reward rating of a task record: when, 1 to 10, and a short note.
struct RatingRecord
{
    RecordField<qint64> id; // the moment of recording
    RecordField<qint64> value;
    RecordField<QString> description;
    // Members this version does not read, written back as they were.
    QJsonObject stored;

    static RatingRecord fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    friend bool operator==(const RatingRecord&, const RatingRecord&) = default;
};

using EnergyRecord = RatingRecord;
using RewardRecord = RatingRecord;

} // namespace hourbloom
