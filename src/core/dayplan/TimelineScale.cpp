/*
 * Maps the day's timetable to vertical pixels: timeRange finds the span to show, pxPerMinute fits
 * it to a height, and yOf and hourTicks place things within it.
 */
#include "core/dayplan/TimelineScale.h"

#include "core/common/DayClock.h"

#include <QDateTime>
#include <optional>

namespace hourbloom::timeline {

namespace {

constexpr qint64 hourMs = 3'600'000;

} // namespace

// Start and end are gathered separately, so a block with only one readable time still widens that
// side.
TimeRange timeRange(qint64 appDate, const TimetableBlocks& blocks)
{
    std::optional<qint64> start;
    std::optional<qint64> end;
    const DayClock clock(appDate);
    for (const TimetableBlock& block : blocks) {
        if (const auto from = clock.at(block.start)) {
            start = start ? std::min(*start, *from) : *from;
        }
        if (const auto to = clock.at(block.end)) {
            end = end ? std::max(*end, *to) : *to;
        }
    }
    if (!start || !end) {
        return {};
    }
    return {*start, *end};
}

double pxPerMinute(TimeRange range, double height)
{
    // An empty or reversed range gives 0 instead of a division by zero. Ten hours at a height of
    // 650 give 600 / 600 = 1 pixel per minute.
    const double minutes = double(range.end - range.start) / 60'000.0;
    return minutes > 0 ? (height - 50) / minutes : 0;
}

double yOf(qint64 at, TimeRange range, double pxPerMinute)
{
    return double(at - range.start) / 60'000.0 * pxPerMinute;
}

QList<qint64> hourTicks(TimeRange range)
{
    if (range.start == 0 || range.end == 0) {
        return {};
    }
    // A full hour of local time: zones may be offset by half or quarter hours.
    const qint64 offsetMs =
        qint64(QDateTime::fromMSecsSinceEpoch(range.start).offsetFromUtc()) * 1000;
    // The second modulo keeps the result from going negative for times before 1970. A start at
    // 8:10 local time is 10 minutes into the hour, so the first tick falls 50 minutes later, at
    // 9:00.
    const qint64 intoHour = ((range.start + offsetMs) % hourMs + hourMs) % hourMs;
    QList<qint64> ticks;
    for (qint64 t = intoHour == 0 ? range.start : range.start + (hourMs - intoHour); t <= range.end;
         t += hourMs) {
        ticks.append(t);
    }
    return ticks;
}

} // namespace hourbloom::timeline
