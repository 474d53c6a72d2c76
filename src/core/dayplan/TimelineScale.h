#pragma once

#include "core/dayplan/TimetableBlock.h"

#include <QList>

namespace hourbloom {

// Where things sit on the day timeline: the span of the timetable, the scale
// and the hour ticks.
namespace timeline {

struct TimeRange
{
    qint64 start = 0;
    qint64 end = 0;

    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};

// From the earliest block start to the latest block end on the day of
// `appDate`; 0 to 0 without blocks.
TimeRange timeRange(qint64 appDate, const TimetableBlocks& blocks);
// Pixels per minute for a timeline area `height` pixels high (50 of them are
// kept free); 0 for an empty range.
double pxPerMinute(TimeRange range, double height);
// Pixels from the top for an instant.
double yOf(qint64 at, TimeRange range, double pxPerMinute);
// Every full local hour within the range; none for an empty range.
QList<qint64> hourTicks(TimeRange range);

} // namespace timeline
} // namespace hourbloom
