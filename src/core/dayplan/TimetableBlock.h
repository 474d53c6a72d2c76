#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace hourbloom {

// One row of a timetable: a stretch of the day that is "living", "working" or
// "sleeping", from "HH:MM" to "HH:MM" ("24:00" ends the day).
struct TimetableBlock
{
    QString id;
    QString category;
    QString start;
    QString end;

    static TimetableBlock fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    friend bool operator==(const TimetableBlock&, const TimetableBlock&) = default;
};

using TimetableBlocks = QList<TimetableBlock>;

} // namespace hourbloom
