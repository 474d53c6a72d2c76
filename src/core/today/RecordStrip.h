#pragma once

#include "core/common/ThemeColors.h"
#include "core/today/TrackedTask.h"

#include <QList>
#include <QString>

namespace hourbloom {

// The observations of a task record as the panel's strip shows them: merged
// and ordered by id, each with its mark, value line, colour and clock time.
struct StripTile
{
    std::optional<qint64> id;
    QString mark;  // "🔋", "😜", "🌚" or "🌝"
    QString value; // the rating, or "I"/"E" with "A" when it became an activity
    Rgba color;
    QString time; // "HH:mm", or "--:--"
    QString description;
};

namespace recordstrip {

// 1 is pure red, 10 pure green.
Rgba energyColor(qint64 value);
// From light blue at 1 to dark blue at 10.
Rgba rewardColor(qint64 value);
QString clockTime(std::optional<qint64> id);
QList<StripTile> tiles(const TrackedTask& task);

} // namespace recordstrip

} // namespace hourbloom
