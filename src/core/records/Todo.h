#pragma once

#include "core/records/RecordField.h"
#include "core/records/RecordValues.h"
#include "core/store/ScannedValue.h"

#include <QByteArrayView>

namespace hourbloom {

// A to-do picked into a day; it belongs to the local day of its id.
struct Todo
{
    RecordField<qint64> id;
    RecordField<qint64> activityId;
    RecordField<QString> activityTitle;
    RecordField<QList<qint64>> estPomo;
    RecordField<QList<qint64>> realPomo;
    RecordField<ActivityStatus> status;
    RecordField<PomoType> pomoType;
    RecordField<QString> projectName;
    RecordField<qint64> priority;
    RecordField<QString> idFormated;
    RecordField<qint64> taskId;
    RecordField<qint64> positionIndex;
    RecordField<qint64> startTime;
    RecordField<qint64> doneTime;
    RecordField<qint64> dueDate;
    // Members this version does not read (from other versions), written back as they were.
    QJsonObject stored;

    static Todo fromJson(const QJsonObject& object);
    // Reads one member into its field; false when no field has that name.
    bool readMember(QByteArrayView key, const ScannedValue& value);
    QJsonObject toJson() const;
    // Differs when any field differs (members kept from other versions never change).
    size_t fingerprint() const;

    PomoType effectivePomoType() const { return pomoType.valueOr(PomoType::Tomato); }

    friend bool operator==(const Todo&, const Todo&) = default;
};

using TodoList = QList<Todo>;

} // namespace hourbloom

// Its members (Qt's shared containers, optionals of them, one owning pointer)
// may be moved in memory as bytes: lists of thousands grow without moving
// each record one by one.
Q_DECLARE_TYPEINFO(hourbloom::Todo, Q_RELOCATABLE_TYPE);
