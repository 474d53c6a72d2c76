/*
 * Turns a widget size and a time range into pixel rectangles for the day timeline. The constructor
 * settles the horizontal layout once: the column width, how many columns fit, where they end and
 * whether the marker has room. The const methods only read that result and take their vertical
 * positions from yOf(), so a new size or range needs a new object. Hidden columns and missing
 * parts come back as empty rectangles, which contain no point, so hit-testing passes over them
 * without a check of its own.
 */
#include "ui/dayplan/TimelineGeometry.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace hourbloom::ui {

namespace {

// The tick labels ("06:00") take the left edge; the columns follow them.
constexpr double columnsLeft = 34;
constexpr double columnGap = 4;
constexpr double narrowColumn = 13;
constexpr double wideColumn = 22;
constexpr double spanWidth = 8;
// The swinging marker's place at the right end, beside the columns.
constexpr int markerSize = 22;
// A band's label needs at least this much room beside the columns.
constexpr double labelRoom = 30;

} // namespace

TimelineGeometry::TimelineGeometry(QSize size, timeline::TimeRange range)
    : m_size(size), m_range(range), m_pxPerMinute(timeline::pxPerMinute(range, size.height()))
{
    // The columns come first: three equal ones and the narrow spans share
    // what the tick labels leave (the marker's place kept once they are at
    // their narrowest); a panel too narrow for all of them drops them from the right.
    const double right = size.width() - 2.0;
    const double room = right - columnsLeft;
    // Rounded down to whole pixels. A width of 130 leaves a room of 94, so (94 - 22 - 8 - 12) / 3
    // gives 17; the result is 13 below a width of 120 and 22 from 144 on.
    m_columnWidth = std::clamp(std::floor((room - markerSize - spanWidth - 3 * columnGap) / 3),
                               narrowColumn, wideColumn);
    double end = columnsLeft;
    m_shownColumns = 0;
    for (const double width : {m_columnWidth, m_columnWidth, m_columnWidth, spanWidth}) {
        const double next = end + (m_shownColumns > 0 ? columnGap : 0) + width;
        // Stopping at the first column that does not fit keeps the shown ones an unbroken run from
        // the left, which isShown() relies on. At a width of 79 the third column would end at 81,
        // past 77, and the spans go with it although 8 px would still fit.
        if (next > right) {
            break;
        }
        end = next;
        ++m_shownColumns;
    }
    m_columnsRight = end;
    // The swinging marker only where it covers no column.
    m_hasMarker = size.width() - m_columnsRight - 2 >= markerSize;
}

int TimelineGeometry::fullWidth()
{
    // Must follow the constructor's arithmetic: 34 + 59 + 2 + 22 gives 117, where the marker test
    // just passes with 117 - 93 - 2 = 22.
    const double columns = 3 * narrowColumn + spanWidth + 3 * columnGap;
    return int(std::ceil(columnsLeft + columns + 2 + markerSize));
}

bool TimelineGeometry::isShown(Column which) const
{
    return int(which) < m_shownColumns;
}

double TimelineGeometry::yOf(qint64 at) const
{
    return barTop + timeline::yOf(at, m_range, m_pxPerMinute);
}

QRectF TimelineGeometry::column(Column which) const
{
    const double pitch = m_columnWidth + columnGap;
    // The enum's order is the order on screen. The spans follow three equal columns, so their left
    // edge falls on the same pitch.
    const double left = columnsLeft + int(which) * pitch;
    const double width = which == Column::Spans ? spanWidth : m_columnWidth;
    return {left, 0, width, double(m_size.height())};
}

QRectF TimelineGeometry::box(Column which, qint64 start, qint64 end) const
{
    if (!isShown(which)) {
        return {};
    }
    const QRectF strip = column(which);
    const double top = yOf(start);
    return {strip.left(), top, strip.width(), std::max(0.0, yOf(end) - top)};
}

QRectF TimelineGeometry::band(qint64 start, qint64 end) const
{
    const double top = yOf(start);
    return {0, top, double(m_size.width()), std::max(0.0, yOf(end) - top)};
}

QRectF TimelineGeometry::bandLabel(qint64 start, qint64 end) const
{
    const QRectF whole = band(start, end);
    const double left = m_columnsRight + columnGap;
    const double right = m_hasMarker ? m_size.width() - markerSize : m_size.width() - 2.0;
    // With the marker shown this takes a width of 176: the columns end at 120, and 176 - 22 - 124
    // leaves just 30.
    if (right - left < labelRoom) {
        return {};
    }
    return {left, whole.top(), right - left, whole.height()};
}

QRectF TimelineGeometry::segmentBox(const PomodoroSegment& segment) const
{
    return box(Column::Segments, segment.start, segment.end);
}

QRectF TimelineGeometry::segmentNumber(const PomodoroSegment& segment) const
{
    return segmentBox(segment);
}

QRectF TimelineGeometry::plannedBox(const TodoSegment& entry) const
{
    return box(Column::Planned, entry.start, entry.end);
}

QRectF TimelineGeometry::badge(const TodoSegment& entry) const
{
    if (entry.overflow || !isShown(Column::Planned)) {
        return {};
    }
    // The size is fixed whatever the entry's length, so the badge of a short entry reaches past
    // its box above and below.
    QRectF circle(0, 0, badgeSize, badgeSize);
    circle.moveCenter(plannedBox(entry).center());
    return circle;
}

QRectF TimelineGeometry::actualBox(const TodoSegment& entry) const
{
    return box(Column::Actual, entry.start, entry.end);
}

QRectF TimelineGeometry::actualMark(const TodoSegment& entry) const
{
    // For a hidden column this is 4 wide but 0 high, so it still counts as empty.
    return actualBox(entry).adjusted(-2, 0, 2, 0);
}

QRectF TimelineGeometry::spanBox(const segments::ActualSpan& span) const
{
    return box(Column::Spans, span.start, span.end);
}

QRectF TimelineGeometry::tickLabel(double y) const
{
    return {2, y + 2, columnsLeft - 3, 14};
}

std::optional<double> TimelineGeometry::nowLine(qint64 now) const
{
    // Both ends of the range count as within it; a range starting at 0 gives no line at all.
    if (m_range.start == 0 || now < m_range.start || now > m_range.end) {
        return std::nullopt;
    }
    return yOf(now);
}

QRect TimelineGeometry::marker(double y) const
{
    if (!m_hasMarker) {
        return {};
    }
    return {m_size.width() - markerSize, int(y) - markerSize / 2, markerSize, markerSize};
}

QRect TimelineGeometry::lineStrip(double y) const
{
    // Cuts y to a whole pixel as marker() does, so the strip holds the marker with 4 px to spare
    // above and below.
    return {0, int(y) - 15, m_size.width(), 30};
}

qsizetype TimelineGeometry::badgeAt(const TodoSegments& planned, QPointF point) const
{
    for (qsizetype i = 0; i < planned.size(); ++i) {
        // The badge's bounding square is tested, corners included; where two overlap, the earlier
        // entry wins.
        if (badge(planned[i]).contains(point)) {
            return i;
        }
    }
    return -1;
}

std::optional<std::pair<QString, qsizetype>>
TimelineGeometry::workSegmentAt(const PomodoroSegments& segments, QPointF point) const
{
    QHash<QString, qsizetype> seen;
    for (const PomodoroSegment& segment : segments) {
        if (!segment.isWork()) {
            continue;
        }
        // Counts within the category, from 0: for work segments A, B, A a point on the last gives
        // A and 1.
        const qsizetype place = seen[segment.category]++;
        if (segmentBox(segment).contains(point)) {
            return std::pair{segment.category, place};
        }
    }
    return std::nullopt;
}

} // namespace hourbloom::ui
