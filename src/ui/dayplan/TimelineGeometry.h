#pragma once

#include "core/dayplan/PomodoroSegment.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/TimelineScale.h"
#include "core/dayplan/TodoSegment.h"

#include <QRectF>
#include <QSize>
#include <optional>

namespace hourbloom::ui {

// Where each part of the day timeline sits in a widget of a given size: the
// timetable's bands, the narrow columns beside them and the boxes in those,
// the planned pomodoros' badges, the hour ticks and the current-time line.
// Painting, hit-testing and the screen reader's rectangles all ask it, so
// they cannot disagree, and it is tested without painting.
class TimelineGeometry final
{
public:
    // The columns, left to right: the day's segments, the todos' planned
    // pomodoros, the pomodoros run, and finished todos' spans.
    enum class Column
    {
        Segments,
        Planned,
        Actual,
        Spans,
    };

    // 10 px margin and 14 px padding above the bands.
    static constexpr double barTop = 24;
    static constexpr double badgeSize = 15;

    // The narrowest width with all four columns and the marker beside them.
    static int fullWidth();

    TimelineGeometry() = default;
    TimelineGeometry(QSize size, timeline::TimeRange range);

    QSize size() const { return m_size; }
    timeline::TimeRange range() const { return m_range; }
    double pxPerMinute() const { return m_pxPerMinute; }

    // Where an instant sits, from the widget's top.
    double yOf(qint64 at) const;
    // A column's left edge and width, over the widget's whole height. The
    // columns grow with the width, from 13 to 22 px.
    QRectF column(Column which) const;
    // Whether a column fits beside the others; the narrowest panels leave
    // the rightmost ones out rather than cut them at the edge.
    bool isShown(Column which) const;
    // A span of time in a column; never of negative height.
    QRectF box(Column column, qint64 start, qint64 end) const;
    // A block of the timetable, across the whole width.
    QRectF band(qint64 start, qint64 end) const;
    // Where a block's label is written: right of the columns, short of the
    // marker; empty when there is no room for it.
    QRectF bandLabel(qint64 start, qint64 end) const;

    QRectF segmentBox(const PomodoroSegment& segment) const;
    // Where a segment's number (or letter) is written; it is clipped to this.
    QRectF segmentNumber(const PomodoroSegment& segment) const;
    QRectF plannedBox(const TodoSegment& entry) const;
    // The round badge of a planned entry, which is what is dragged; none
    // (an empty rectangle) for an overflow entry.
    QRectF badge(const TodoSegment& entry) const;
    QRectF actualBox(const TodoSegment& entry) const;
    // The run pomodoro's emoji, a little wider than its box.
    QRectF actualMark(const TodoSegment& entry) const;
    QRectF spanBox(const segments::ActualSpan& span) const;

    // The label of the hour tick at `y`.
    QRectF tickLabel(double y) const;
    // The current-time line: only while `now` is within the day.
    std::optional<double> nowLine(qint64 now) const;
    // The swinging marker at the right end of the line at `y`; none (an empty
    // rectangle) when the panel has no room for it beside the columns.
    QRect marker(double y) const;
    // What is painted again when the line at `y` moves.
    QRect lineStrip(double y) const;

    // The planned entry whose badge holds `point`; -1 for none.
    qsizetype badgeAt(const TodoSegments& planned, QPointF point) const;
    // The work segment under `point`: its category and its place among that
    // category's work segments.
    std::optional<std::pair<QString, qsizetype>> workSegmentAt(const PomodoroSegments& segments,
                                                               QPointF point) const;

private:
    QSize m_size;
    timeline::TimeRange m_range;
    double m_pxPerMinute = 0;
    double m_columnWidth = 13;
    double m_columnsRight = 0;
    int m_shownColumns = 4;
    bool m_hasMarker = true;
};

} // namespace hourbloom::ui
