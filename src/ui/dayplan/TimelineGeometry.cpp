#include "ui/dayplan/TimelineGeometry.h"

#include <QHash>

namespace hourbloom::ui {

namespace {

// The columns' places. They are fixed for now, whatever the width.
constexpr double segmentLeft = 35;
constexpr double plannedLeft = 55;
constexpr double actualLeft = 75;
constexpr double spanLeft = 95;
constexpr double columnWidth = 13;
constexpr double spanWidth = 8;

} // namespace

TimelineGeometry::TimelineGeometry(QSize size, timeline::TimeRange range)
    : m_size(size), m_range(range), m_pxPerMinute(timeline::pxPerMinute(range, size.height()))
{
}

double TimelineGeometry::yOf(qint64 at) const
{
    return barTop + timeline::yOf(at, m_range, m_pxPerMinute);
}

QRectF TimelineGeometry::column(Column column) const
{
    const auto strip = [this](double left, double width) {
        return QRectF(left, 0, width, m_size.height());
    };
    switch (column) {
    case Column::Segments:
        return strip(segmentLeft, columnWidth);
    case Column::Planned:
        return strip(plannedLeft, columnWidth);
    case Column::Actual:
        return strip(actualLeft, columnWidth);
    case Column::Spans:
        break;
    }
    return strip(spanLeft, spanWidth);
}

QRectF TimelineGeometry::box(Column which, qint64 start, qint64 end) const
{
    const QRectF strip = column(which);
    const double top = yOf(start);
    return {strip.left(), top, strip.width(), std::max(0.0, yOf(end) - top)};
}

QRectF TimelineGeometry::band(qint64 start, qint64 end) const
{
    const double top = yOf(start);
    return {0, top, double(m_size.width()), std::max(0.0, yOf(end) - top)};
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
    if (entry.overflow) {
        return {};
    }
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
    return actualBox(entry).adjusted(-2, 0, 2, 0);
}

QRectF TimelineGeometry::spanBox(const segments::ActualSpan& span) const
{
    return box(Column::Spans, span.start, span.end);
}

QRectF TimelineGeometry::tickLabel(double y) const
{
    return {2, y + 2, 40, 14};
}

std::optional<double> TimelineGeometry::nowLine(qint64 now) const
{
    if (m_range.start == 0 || now < m_range.start || now > m_range.end) {
        return std::nullopt;
    }
    return yOf(now);
}

QRect TimelineGeometry::marker(double y) const
{
    return {m_size.width() - 30, int(y) - 14, 28, 28};
}

QRect TimelineGeometry::lineStrip(double y) const
{
    return {0, int(y) - 15, m_size.width(), 30};
}

qsizetype TimelineGeometry::badgeAt(const TodoSegments& planned, QPointF point) const
{
    for (qsizetype i = 0; i < planned.size(); ++i) {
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
        const qsizetype place = seen[segment.category]++;
        if (segmentBox(segment).contains(point)) {
            return std::pair{segment.category, place};
        }
    }
    return std::nullopt;
}

} // namespace hourbloom::ui
