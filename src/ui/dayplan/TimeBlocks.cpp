#include "ui/dayplan/TimeBlocks.h"

#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/dayplan/DragMap.h"
#include "core/dayplan/TimetableTemplates.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

namespace hourbloom::ui {

namespace {

// A full swing takes 40 frames: 4000 ms in steps of 100.
constexpr int swingMs = 4000;
constexpr int swingStepMs = 100; // with the idle sky's frames

// The first look with the same category gives the colour; a category without one gets the theme's
// colour for unknown blocks.
QColor blockColor(const QString& category)
{
    for (const timetable::CategoryLook& look : timetable::categories()) {
        if (look.category == category) {
            return themeColor(look.colorVariable);
        }
    }
    return toQColor(theme::kit().unknownBlock);
}

// A category other than these three is shown under its own text.
QString blockLabel(const QString& category)
{
    if (category == u"working") {
        return QStringLiteral("work");
    }
    if (category == u"living") {
        return QStringLiteral("live");
    }
    if (category == u"sleeping") {
        return QStringLiteral("sleep");
    }
    return category;
}

// Work that is neither "living" nor "working" gets the plain red. Untaetigkeit leaves the switch
// and takes the blue at the end.
QColor segmentColor(const PomodoroSegment& segment)
{
    switch (segment.type) {
    case SegmentType::Work:
        if (segment.category == u"living") {
            return themeColor(u"--color-blue-dark");
        }
        return themeColor(segment.category == u"working" ? u"--color-red-dark" : u"--color-red");
    case SegmentType::Break:
        return themeColor(u"--color-background");
    case SegmentType::Schedule:
        return themeColor(u"--color-background-dark");
    case SegmentType::Untaetigkeit:
        break;
    }
    return themeColor(u"--color-blue");
}

// Break and Untaetigkeit share the faint default. The opacity is for the box; the text on it is
// painted at full strength.
qreal segmentOpacity(const PomodoroSegment& segment)
{
    switch (segment.type) {
    case SegmentType::Work:
        return 0.7;
    case SegmentType::Schedule:
        return 0.9;
    default:
        return 0.25;
    }
}

// Work shows its number, and a break has no text.
QString segmentText(const PomodoroSegment& segment)
{
    switch (segment.type) {
    case SegmentType::Work:
        return QString::number(segment.pomoIndex);
    case SegmentType::Schedule:
        return QStringLiteral("S");
    case SegmentType::Untaetigkeit:
        return QStringLiteral("U");
    case SegmentType::Break:
        break;
    }
    return {};
}

} // namespace

TimeBlocks::TimeBlocks(const Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_swing(swingStepMs, this)
{
    setObjectName(QStringLiteral("timeBlocks"));
    setAccessibleName(tr("时间线"));
    enableAccessibleParts();
    setMouseTracking(true);
    // Qt does not clear the background of an opaque widget, so paintEvent() has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_minute.setObjectName(QStringLiteral("minuteClock"));
    m_minute.setInterval(60'000);
    connect(&m_minute, &QTimer::timeout, this, &TimeBlocks::tick);
    // The marker swings 0, -15, 15, -15, 15 degrees over four seconds. Ten
    // steps a second are enough for a small emoji; a page open all day must
    // not wake the machine sixty times a second for it. Only its own square
    // is repainted, and only while the window is there to be looked at.
    m_swing.setObjectName(QStringLiteral("markerSwing"));
    connect(&m_swing, &AnimationClock::frame, this, [this] { update(markerRect()); });
    tick();
}

void TimeBlocks::setDay(qint64 appDate, const TimetableBlocks& blocks, const TodoList& todos,
                        const ScheduleList& schedules)
{
    m_appDate = appDate;
    m_bands.clear();
    for (const TimetableBlock& block : blocks) {
        const std::optional<qint64> start = dates::timeStringToTimestamp(block.start, appDate);
        const std::optional<qint64> end = dates::timeStringToTimestamp(block.end, appDate);
        // A block whose start or end can't be read as a time gets no band, though the whole list
        // still goes to the range and the segments below.
        if (start && end) {
            m_bands.append({*start, *end, block.category});
        }
    }
    m_todos = todos;
    m_schedules = schedules;
    m_geometry = TimelineGeometry(size(), timeline::timeRange(appDate, blocks));
    m_ticks.clear();
    for (const qint64 tick : timeline::hourTicks(m_geometry.range())) {
        QStaticText label(dates::formatHourMinute(tick));
        // Fixing the format keeps QStaticText from guessing whether the label is rich text.
        label.setTextFormat(Qt::PlainText);
        m_ticks.append({tick, label});
    }
    m_segments = segments::buildPomodoroSegments(appDate, blocks, schedules);
    plan();
    m_actual = segments::buildActualSegments(todos);
    m_spans = segments::actualSpans(todos);
    relayout();
}

void TimeBlocks::plan()
{
    const segments::DisplayedAllocation allocation =
        segments::displayedAllocation(m_appDate, m_todos, m_segments, m_drag.dragMap());
    m_planned = allocation.entries;
    if (!allocation.positions.isEmpty()) {
        // Told after the redraw that found them, not in the middle of it.
        QMetaObject::invokeMethod(
            this, [this, positions = allocation.positions] { Q_EMIT placed(positions); },
            Qt::QueuedConnection);
    }
}

// Keeps the time range and takes the widget's current size, so a resize needs no new day data.
void TimeBlocks::relayout()
{
    m_geometry = TimelineGeometry(size(), m_geometry.range());
    update();
}

void TimeBlocks::tick()
{
    // Only the strips of the old and the new line are painted again.
    const std::optional<double> before = nowLine();
    m_now = m_clock.nowMs();
    const std::optional<double> after = nowLine();
    // The marker swings when the widget is visible, the current time lies on the timeline and
    // there is room for the marker. Starting a clock that already runs changes nothing, so each
    // tick may do it.
    const bool swing = isVisible() && after.has_value() && !m_geometry.marker(*after).isEmpty();
    if (swing) {
        m_swing.start(*this);
    } else {
        m_swing.stop();
    }
    for (const std::optional<double>& y : {before, after}) {
        if (y) {
            update(m_geometry.lineStrip(*y));
        }
    }
}

std::optional<double> TimeBlocks::nowLine() const
{
    return m_geometry.nowLine(m_now);
}

// The property holds an invalid QVariant while the current time has no place on the timeline.
QVariant TimeBlocks::nowLineProperty() const
{
    const std::optional<double> y = nowLine();
    return y ? QVariant(*y) : QVariant();
}

// Time within the cycle is scaled to 0 up to 4, where the whole part picks a pair of keys and the
// rest blends them. At 1500 ms, t is 1.5, so the angle is halfway from -15 to 15, which is 0.
double TimeBlocks::swingAngle() const
{
    // Through 0, -15, 15, -15 and 15 degrees at each quarter of the cycle.
    static constexpr double keys[] = {0, -15, 15, -15, 15};
    const double t = double(m_swing.elapsedMs() % swingMs) / swingMs * 4;
    // Index 3 is the last one that still has a key after it.
    const int at = std::min(int(t), 3);
    return keys[at] + (keys[at + 1] - keys[at]) * (t - at);
}

const QPixmap& TimeBlocks::markerPixmap() const
{
    // The emoji is laid out and drawn once; each frame of the swing turns the picture.
    const qreal ratio = devicePixelRatioF();
    // The picture is made again when the widget's pixel ratio changes, for example on a move to
    // another screen. At a ratio of 1.5 its 24 logical pixels are 36 real ones.
    if (m_marker.isNull() || m_marker.devicePixelRatio() != ratio) {
        QPixmap pixmap(QSize(24, 24) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QFont emoji = font();
        emoji.setPixelSize(16);
        painter.setFont(emoji);
        painter.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("🍅"));
        painter.end();
        m_marker = pixmap;
    }
    return m_marker;
}

// Empty both when there is no line for the current time and when the marker has no room, so
// callers need one test.
QRect TimeBlocks::markerRect() const
{
    const std::optional<double> y = nowLine();
    return y ? m_geometry.marker(*y) : QRect();
}

void TimeBlocks::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The geometry must have the new size before tick() asks it whether the marker fits.
    relayout();
    tick(); // the marker may have found room, or lost it
}

void TimeBlocks::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_minute.start();
    // The timer stood still while the widget was hidden, so the line is brought up to date at once
    // instead of a minute later.
    tick();
}

void TimeBlocks::hideEvent(QHideEvent* event)
{
    // Hidden or minimised: nothing ticks and nothing swings.
    m_minute.stop();
    m_swing.stop();
    QWidget::hideEvent(event);
}

void TimeBlocks::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The panel's colour, painted here: the panel below need not be painted
    // again for each step of the marker.
    painter.fillRect(event->rect(), themeColor(u"--color-background"));
    painter.setRenderHint(QPainter::Antialiasing);
    // Only what meets the exposed area: the minute tick repaints a thin strip.
    const QRectF exposed = event->rect();
    paintBands(painter, exposed);
    paintColumns(painter, exposed);

    // Hour ticks on top of everything; the last one has no label.
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    const QColor secondary = themeColor(u"--color-text-secondary");
    for (qsizetype i = 0; i < m_ticks.size(); ++i) {
        const double y = m_geometry.yOf(m_ticks[i].first);
        // A tick's line and label reach from about 1 pixel above y to 16 below it, and a tick
        // wholly outside the exposed area is skipped.
        if (y + 16 < exposed.top() || y - 1 > exposed.bottom()) {
            continue;
        }
        painter.setPen(QPen(secondary, 0.5));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
        if (i + 1 < m_ticks.size()) {
            painter.setPen(secondary);
            painter.drawStaticText(m_geometry.tickLabel(y).topLeft(), m_ticks[i].second);
        }
    }

    if (const std::optional<double> y = nowLine()) {
        painter.setPen(QPen(themeColor(u"--color-yellow"), 1));
        painter.drawLine(QPointF(0, *y), QPointF(width(), *y));
        const QRect marker = markerRect();
        if (marker.isEmpty()) {
            // Returning here loses nothing, as the marker is the last thing painted.
            return; // no room beside the columns
        }
        painter.save();
        // The origin moves to the marker's centre first, so the picture, placed from -12 to 12,
        // turns about its own middle. The empty source rectangle stands for the whole pixmap.
        painter.translate(QRectF(marker).center());
        painter.rotate(swingAngle());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRectF(-12, -12, 24, 24), markerPixmap(), QRectF());
        painter.restore();
    }
}

// Fills each block's stretch of time and names it beside the columns. Bands outside the exposed
// area are skipped, which keeps the marker's repaints cheap.
void TimeBlocks::paintBands(QPainter& painter, const QRectF& exposed) const
{
    QFont label = font();
    label.setPixelSize(10);
    label.setBold(true);
    painter.setFont(label);
    for (const Band& block : m_bands) {
        const QRectF band = m_geometry.band(block.start, block.end);
        if (!band.intersects(exposed)) {
            continue;
        }
        painter.fillRect(band, blockColor(block.category));
        // Beside the columns, whole or not at all.
        const QRectF place = m_geometry.bandLabel(block.start, block.end);
        const QString text = blockLabel(block.category);
        if (place.isEmpty() || painter.fontMetrics().horizontalAdvance(text) > place.width()) {
            continue;
        }
        // Categories other than "working" and "living" share the dark background colour for their
        // label.
        painter.setPen(themeColor(block.category == u"working"  ? u"--color-red-transparent"
                                  : block.category == u"living" ? u"--color-blue-transparent"
                                                                : u"--color-background-dark"));
        painter.drawText(place, Qt::AlignCenter, text);
    }
}

// Paints from the bottom up: segments, planned pomodoros, marks of the actual ones, then the
// actual spans. What comes later covers what came before, so the order of the loops is part of the
// look.
void TimeBlocks::paintColumns(QPainter& painter, const QRectF& exposed) const
{
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(12);
    bold.setBold(true);
    // Two digits in the narrowest boxes: a size smaller rather than cut.
    QFont smallBold = bold;
    smallBold.setPixelSize(9);
    const QFontMetricsF boldMetrics(bold);
    const std::optional<TimelineDrag::Target>& target = m_drag.target();
    for (const PomodoroSegment& segment : m_segments) {
        const QRectF box = m_geometry.segmentBox(segment);
        if (!box.intersects(exposed)) {
            continue;
        }
        painter.setOpacity(segmentOpacity(segment));
        painter.setPen(Qt::NoPen);
        painter.setBrush(segmentColor(segment));
        painter.drawRoundedRect(box, 2, 2);
        // Back to full opacity for the drop outline and the number, which must not fade with the
        // box.
        painter.setOpacity(1);
        if (m_drag.isRunning() && segment.isWork()) {
            // Every work box is a place to drop; the one under the pointer stands out.
            const bool hovered = target && target->segment == segment.index;
            if (hovered) {
                painter.setBrush(themeColor(u"--color-primary-transparent"));
                painter.setPen(QPen(themeColor(u"--color-primary"), 2));
            } else {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(themeColor(u"--color-primary"), 1, Qt::DashLine));
            }
            painter.drawRoundedRect(box, 2, 2);
        }
        painter.setPen(themeColor(u"--color-background"));
        const QRectF number = m_geometry.segmentNumber(segment);
        const QString text = segmentText(segment);
        // The text must leave a pixel of the box free, or the smaller font is used. The clip below
        // cuts whatever still doesn't fit, so it can't run into the neighbouring column.
        painter.setFont(boldMetrics.horizontalAdvance(text) > number.width() - 1 ? smallBold
                                                                                 : bold);
        painter.save();
        painter.setClipRect(number);
        painter.drawText(number, Qt::AlignCenter, text);
        painter.restore();
    }

    QFont badge = font();
    badge.setPixelSize(12);
    badge.setBold(true);
    for (const TodoSegment& entry : m_planned) {
        const QRectF box = m_geometry.plannedBox(entry);
        // The box is tested 3 pixels larger, so that an entry whose strokes reach past its box is
        // painted too. An empty box has no place in this width.
        if (box.isEmpty() || !box.adjusted(-3, -3, 3, 3).intersects(exposed)) {
            continue;
        }
        // An overflowing pomodoro shows a warning over its whole box instead of a badge with its
        // priority.
        if (entry.overflow) {
            painter.setPen(QPen(themeColor(u"--color-red-dark"), 1.5));
            painter.setBrush(themeColor(u"--color-red-transparent"));
            painter.drawRoundedRect(box, 2, 2);
            painter.setFont(badge);
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("⚠️"));
            continue;
        }
        const std::optional<TodoSegment>& dragged = m_drag.dragged();
        const bool lifted =
            dragged && dragged->todoId == entry.todoId && dragged->todoIndex == entry.todoIndex;
        // Priorities 1 to 10 map to badge colours 0 to 9, and the test keeps the index inside the
        // array. A priority of 12 still shows its number, on the fallback colour, and 0 shows a
        // dash.
        const bool ranked = entry.priority >= 1 && entry.priority <= 10;
        const QColor fill = ranked ? toQColor(theme::timelineBadges[entry.priority - 1])
                                   : themeColor(u"--color-background-dark");
        QRectF circle = m_geometry.badge(entry);
        if (lifted) {
            // The pomodoro being dragged, lifted off its place.
            const QPointF centre = circle.center();
            circle.setSize(circle.size() * 0.95);
            // setSize() keeps the top left corner, so the smaller circle has to be put back on its
            // centre.
            circle.moveCenter(centre);
            painter.setOpacity(0.5);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        painter.setPen(entry.priority == 3 ? toQColor(theme::timelineBadgeDarkText)
                                           : themeColor(u"--color-background"));
        painter.setFont(badge);
        painter.drawText(circle, Qt::AlignCenter,
                         entry.priority > 0 ? QString::number(entry.priority)
                                            : QStringLiteral("–"));
    }

    QFont emoji = font();
    emoji.setPixelSize(12);
    painter.setFont(emoji);
    for (const TodoSegment& entry : m_actual) {
        const QRectF box = m_geometry.actualBox(entry);
        if (box.isEmpty() || !box.adjusted(-2, -2, 2, 2).intersects(exposed)) {
            continue;
        }
        // Pomodoros that were not completed are shown faintly.
        painter.setOpacity(entry.completed ? 1.0 : 0.3);
        painter.drawText(m_geometry.actualMark(entry), Qt::AlignCenter,
                         recordjson::pomoTypeText(entry.pomoType));
    }
    painter.setOpacity(0.65);
    painter.setPen(Qt::NoPen);
    for (const segments::ActualSpan& span : m_spans) {
        const QRectF box = m_geometry.spanBox(span);
        if (!box.intersects(exposed)) {
            continue;
        }
        painter.setBrush(themeColor(span.category == u"living" ? u"--color-blue" : u"--color-red"));
        painter.drawRoundedRect(box, 4, 4);
    }
    painter.setOpacity(1);
}

// Describes the painted items to assistive tools: the segments first, then planned and actual
// pomodoros, then the spans. The names of the last three come from tipAt() at the middle of the
// box, so they match the tooltips.
QList<PaintedPart> TimeBlocks::accessibleParts() const
{
    QList<PaintedPart> parts;
    const auto span = [](qint64 start, qint64 end) -> QString {
        return dates::formatHourMinute(start) + u'-' + dates::formatHourMinute(end);
    };
    for (const PomodoroSegment& segment : m_segments) {
        QString kind;
        switch (segment.type) {
        case SegmentType::Work:
            kind = tr("工作");
            break;
        case SegmentType::Break:
            kind = tr("休息");
            break;
        case SegmentType::Schedule:
            kind = tr("预约");
            break;
        case SegmentType::Untaetigkeit:
            kind = tr("无所事事");
            break;
        }
        parts.append({span(segment.start, segment.end) + u' ' + kind, QString(),
                      m_geometry.segmentBox(segment).toAlignedRect(), QAccessible::ListItem,
                      std::nullopt});
    }
    // The member pointer chooses the column, so one loop serves both the planned and the actual
    // entries.
    const auto addEntries = [&](const TodoSegments& entries,
                                QRectF (TimelineGeometry::*boxOf)(const TodoSegment&) const) {
        for (const TodoSegment& entry : entries) {
            const QRect box = (m_geometry.*boxOf)(entry).toAlignedRect();
            if (box.isEmpty()) {
                continue; // a column the panel is too narrow for
            }
            parts.append({tipAt(box.center()), span(entry.start, entry.end), box,
                          QAccessible::ListItem, std::nullopt});
        }
    };
    addEntries(m_planned, &TimelineGeometry::plannedBox);
    addEntries(m_actual, &TimelineGeometry::actualBox);
    for (const segments::ActualSpan& actual : m_spans) {
        const QRect box = m_geometry.spanBox(actual).toAlignedRect();
        if (box.isEmpty()) {
            continue;
        }
        parts.append({tipAt(box.center()), span(actual.start, actual.end), box,
                      QAccessible::ListItem, std::nullopt});
    }
    return parts;
}

// A left press on a badge starts a drag; other presses go on to the base class.
void TimeBlocks::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const qsizetype at = m_geometry.badgeAt(m_planned, event->position()); at >= 0) {
            m_drag.press(m_planned[at]);
            setCursor(Qt::ClosedHandCursor);
            update();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void TimeBlocks::mouseMoveEvent(QMouseEvent* event)
{
    // Without a drag, a move just changes the cursor, to show which badges can be picked up.
    if (!m_drag.isRunning()) {
        const bool overBadge = m_geometry.badgeAt(m_planned, event->position()) >= 0;
        setCursor(overBadge ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    const auto over = m_geometry.workSegmentAt(m_segments, event->position().toPoint());
    // The target is given as a category and a place among its work segments, the same form the
    // keyboard uses. Away from the work segments it is an empty category and 0.
    m_drag.hover(m_todos, m_segments, over ? over->first : QString(), over ? over->second : 0);
    update();
}

void TimeBlocks::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag.isRunning()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    finishDrag();
}

void TimeBlocks::finishDrag()
{
    const std::optional<TimelineDrag::Drop> drop = m_drag.release(m_todos);
    unsetCursor();
    if (drop) {
        // The position is set in the widget's own copy first, so plan() shows the pomodoro in its
        // new place before the receiver of placed() has answered.
        for (Todo& todo : m_todos) {
            if (todo.id.optional() == drop->todoId) {
                todo.positionIndex.set(drop->positionIndex);
            }
        }
        plan();
        update();
        Q_EMIT placed({{drop->todoId, drop->positionIndex}});
        return;
    }
    update();
}

qsizetype TimeBlocks::workCount(const QString& category) const
{
    return std::count_if(m_segments.cbegin(), m_segments.cend(), [&](const PomodoroSegment& s) {
        return s.isWork() && s.category == category;
    });
}

// Counts the work segments of one category ahead of the given one. If segments 0 to 3 are working,
// a break, living and working, segment 3 has place 1 for "working". A segment that is not found
// gives 0.
qsizetype TimeBlocks::workPlaceOf(qsizetype segmentIndex, const QString& category) const
{
    qsizetype k = 0;
    for (const PomodoroSegment& segment : m_segments) {
        if (!segment.isWork() || segment.category != category) {
            continue;
        }
        if (segment.index == segmentIndex) {
            return k;
        }
        ++k;
    }
    return 0;
}

// The keys work in two modes. With no drag, Up and Down choose a planned pomodoro and Enter or
// Space picks it up; during a drag, Up and Down choose the segment, Enter or Space drops and
// Escape cancels.
void TimeBlocks::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool up = key == Qt::Key_Up;
    const bool down = key == Qt::Key_Down;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (m_drag.isRunning()) {
        const TodoSegment& dragged = *m_drag.dragged();
        // Grape pomodoros move among the "living" work segments, the other types among the
        // "working" ones.
        const QString category = dragged.pomoType == PomoType::Grape ? QStringLiteral("living")
                                                                     : QStringLiteral("working");
        if (up || down) {
            // Stops at both ends: with three segments, Down at place 2 stays at 2. The inner max
            // keeps the upper bound at 0 when the category has no work segment, as clamp needs
            // bounds in order.
            m_keyPlace = std::clamp<qsizetype>(m_keyPlace + (up ? -1 : 1), 0,
                                               std::max<qsizetype>(0, workCount(category) - 1));
            m_drag.hover(m_todos, m_segments, category, m_keyPlace);
            update();
        } else if (enter) {
            finishDrag();
        } else if (key == Qt::Key_Escape) {
            m_drag.cancel();
            update();
        } else {
            QWidget::keyPressEvent(event);
        }
        return;
    }
    // Up and Down go through the planned pomodoros that can be moved.
    QList<qsizetype> movable;
    for (qsizetype i = 0; i < m_planned.size(); ++i) {
        if (!m_planned[i].overflow) {
            movable.append(i);
        }
    }
    if ((up || down) && !movable.isEmpty()) {
        // m_keyEntry is an index into m_planned, while at is a place in movable. With movable
        // entries 0, 2 and 3 and entry 2 chosen, Down goes from place 1 to 2, which is entry 3. If
        // the chosen entry is not movable, Up begins at the last one and Down at the first.
        qsizetype at = movable.indexOf(m_keyEntry);
        at = at < 0 ? (up ? movable.size() - 1 : 0)
                    : std::clamp<qsizetype>(at + (up ? -1 : 1), 0, movable.size() - 1);
        m_keyEntry = movable[at];
        update();
        return;
    }
    // The index is checked again because a new plan may have made the list shorter or turned the
    // entry into an overflowing one.
    if (enter && m_keyEntry >= 0 && m_keyEntry < m_planned.size() &&
        !m_planned[m_keyEntry].overflow) {
        const TodoSegment entry = m_planned[m_keyEntry];
        m_drag.press(entry);
        const QString category = entry.pomoType == PomoType::Grape ? QStringLiteral("living")
                                                                   : QStringLiteral("working");
        // The keyboard drag begins at the segment the pomodoro is already in, and the hover gives
        // it a target before the first arrow key.
        m_keyPlace = workPlaceOf(entry.segment, category);
        m_drag.hover(m_todos, m_segments, category, m_keyPlace);
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TimeBlocks::focusOutEvent(QFocusEvent* event)
{
    // A keyboard drag needs a chosen entry, so a drag without one belongs to the mouse and goes on
    // without the focus.
    if (m_drag.isRunning() && m_keyEntry >= 0) {
        m_drag.cancel();
    }
    update();
    QWidget::focusOutEvent(event);
}

// Looks through planned pomodoros, then actual ones, then spans, and the first box that contains
// the point gives the text. Empty when nothing is hit.
QString TimeBlocks::tipAt(const QPoint& point) const
{
    for (const TodoSegment& entry : m_planned) {
        if (m_geometry.plannedBox(entry).contains(point)) {
            QString tip = entry.todoTitle + tr(" - 第") + QString::number(entry.todoIndex) +
                          tr("个番茄 (估计分配)");
            if (entry.overflow) {
                tip += tr(" - 超出可用时间");
            }
            // The pill over a break as well as a work segment: say what it is.
            if (entry.pomoType == PomoType::Cherry) {
                tip += tr("（🍒 沉浸：四段 15 分钟，计作两个番茄）");
            }
            return tip;
        }
    }
    for (const TodoSegment& entry : m_actual) {
        if (m_geometry.actualBox(entry).contains(point)) {
            return entry.todoTitle + tr(" - 第") + QString::number(entry.todoIndex) + tr("个番茄");
        }
    }
    for (const segments::ActualSpan& span : m_spans) {
        if (m_geometry.spanBox(span).contains(point)) {
            return span.todoTitle + tr(" - 实际执行时间");
        }
    }
    return {};
}

bool TimeBlocks::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tipAt(help->pos());
        // An empty tip takes away one still open from another place. Titles go through plainTip(),
        // since a typed title may look like markup.
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), plainTip(tip), this);
        }
        return true;
    }
    return QWidget::event(event);
}

} // namespace hourbloom::ui
