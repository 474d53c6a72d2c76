#pragma once

#include "core/dayplan/PomodoroSegment.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/TimelineDrag.h"
#include "core/dayplan/TimetableBlock.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"
#include "ui/common/AnimationClock.h"
#include "ui/dayplan/TimelineGeometry.h"
#include "ui/kit/PaintedParts.h"

#include <QPixmap>
#include <QStaticText>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace hourbloom {
class Clock;
}

namespace hourbloom::ui {

// One day as a vertical time axis: the timetable's bands with hour ticks and
// the current time, and four narrow columns beside them: the day's segments,
// the todos' planned pomodoros, the pomodoros run, and finished todos' spans.
// Where each of them sits is `TimelineGeometry`'s to say.
class TimeBlocks final : public QWidget, public PaintedParts
{
    Q_OBJECT
    // What the painting shows besides its boxes, for anything inspecting the window.
    Q_PROPERTY(QVariant nowLine READ nowLineProperty)
    Q_PROPERTY(bool swinging READ isSwinging)
    Q_PROPERTY(bool dragging READ isDragging)
    Q_PROPERTY(int keyEntry READ keyEntryProperty)

public:
    explicit TimeBlocks(const Clock& clock, QWidget* parent = nullptr);

    void setDay(qint64 appDate, const TimetableBlocks& blocks, const TodoList& todos,
                const ScheduleList& schedules);
    // Reads the clock again and repaints the line's strips (every minute by itself).
    void tick();
    // Every box, for a screen reader: the segments, then the pomodoros.
    QList<PaintedPart> accessibleParts() const override;
    // Room for every column and the marker; narrower, they give way from the right.
    QSize minimumSizeHint() const override { return {TimelineGeometry::fullWidth(), 0}; }

Q_SIGNALS:
    // Todos placed by dropping, with their new positions, to be stored.
    void placed(const QList<std::pair<qint64, qint64>>& positions);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The current-time line: shown only while the moment is within the day.
    std::optional<double> nowLine() const;
    QVariant nowLineProperty() const;
    bool isSwinging() const { return m_swing.isRunning(); }
    bool isDragging() const { return m_drag.isRunning(); }
    // The planned entry picked out with the keyboard (-1 for none).
    int keyEntryProperty() const { return static_cast<int>(m_keyEntry); }
    // The tooltip at a point, as the boxes give them.
    QString tipAt(const QPoint& point) const;
    void relayout();
    void plan();
    // Ends a drag, storing an accepted drop.
    void finishDrag();
    // The work segments of a category, in the order of the day.
    qsizetype workCount(const QString& category) const;
    qsizetype workPlaceOf(qsizetype segmentIndex, const QString& category) const;
    void paintBands(QPainter& painter, const QRectF& exposed) const;
    void paintColumns(QPainter& painter, const QRectF& exposed) const;
    QRect markerRect() const;
    const QPixmap& markerPixmap() const;
    double swingAngle() const;

    const Clock& m_clock;
    qint64 m_appDate = 0;
    TodoList m_todos;
    ScheduleList m_schedules;
    TimelineGeometry m_geometry;
    PomodoroSegments m_segments;
    TodoSegments m_planned;
    TodoSegments m_actual;
    QList<segments::ActualSpan> m_spans;
    TimelineDrag m_drag;
    // From the keyboard: the planned entry picked out, and where a drag points.
    qsizetype m_keyEntry = -1;
    qsizetype m_keyPlace = 0;
    qint64 m_now = 0;
    QTimer m_minute;
    AnimationClock m_swing;
    // The day's bands whose times read, with those times: read once per day,
    // not at each frame.
    struct Band
    {
        qint64 start;
        qint64 end;
        QString category;
    };
    QList<Band> m_bands;
    // The hour ticks of the day shown, with their labels.
    QList<std::pair<qint64, QStaticText>> m_ticks;
    mutable QPixmap m_marker;
};

} // namespace hourbloom::ui
