#pragma once

#include "core/records/RecordField.h"
#include "core/records/RecordValues.h"

#include <QJsonObject>

namespace hourbloom {

// An interruption noted in a task record, and the kind of activity it was
// turned into (null when it was not).
struct InterruptionRecord
{
    RecordField<qint64> id;                           // the moment of recording
    RecordField<InterruptionClass> interruptionClass; // stored as "class"
    RecordField<QString> description;
    RecordField<ActivityClass> activityType;
    // Members this version does not read, written back as they were.
    QJsonObject stored;

    static InterruptionRecord fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    friend bool operator==(const InterruptionRecord&, const InterruptionRecord&) = default;
};

} // namespace hourbloom
