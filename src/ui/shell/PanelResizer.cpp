/*
 * Turns pointer drags and arrow keys into one clamped size and announces it through signals,
 * leaving the resizing of panels to whoever listens. A drag records pointer and size at the press,
 * derives each new size from that pair, and reports the end result on release if it differs from
 * the start. A key press is a whole change in itself, so it sends both signals together.
 */
#include "ui/shell/PanelResizer.h"

#include "ui/common/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace hourbloom::ui {

PanelResizer::PanelResizer(Direction direction, int minimum, int maximum, bool inverted,
                           QWidget* parent)
    : QWidget(parent), m_direction(direction), m_minimum(minimum), m_maximum(maximum),
      m_inverted(inverted), m_value(minimum)
{
    const bool vertical = direction == Direction::Vertical;
    if (vertical) {
        setFixedHeight(thickness);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(thickness);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    // Tab reaches the bar for the arrow keys, while a click does not take the focus from where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    const QString name = vertical ? tr("拖动调整高度") : tr("拖动调整宽度");
    setToolTip(name);
    setAccessibleName(name);
}

// Needs minimum <= maximum, as qBound does.
int PanelResizer::clamped(int value) const
{
    return qBound(m_minimum, value, m_maximum);
}

// Sends no signal, so loading a stored size does not come back as a change.
void PanelResizer::setValue(int value)
{
    m_value = clamped(value);
}

int PanelResizer::along(const QPointF& globalPosition) const
{
    // Global coordinates are used because the bar itself moves while the panels follow; local ones
    // would shift with it.
    return qRound(m_direction == Direction::Vertical ? globalPosition.y() : globalPosition.x());
}

void PanelResizer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lit = m_hovered || m_dragging || hasFocus();
    painter.fillRect(rect(),
                     toQColor(lit ? theme::kit().resizerBarHover : theme::kit().resizerBar));
    const QSizeF grip = m_direction == Direction::Vertical ? QSizeF(30, 4) : QSizeF(4, 30);
    QRectF gripRect(QPointF(0, 0), grip);
    gripRect.moveCenter(QRectF(rect()).center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(theme::kit().resizerGrip));
    painter.drawRoundedRect(gripRect, 2, 2);
}

void PanelResizer::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_pressAt = along(event->globalPosition());
    m_valueAtPress = m_value;
    update();
}

void PanelResizer::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        return;
    }
    const int distance = along(event->globalPosition()) - m_pressAt;
    // Measured from the press, not from the last move, so overshoot past a limit adds no drift.
    // From 200, a move of 30 down gives 230, or 170 when inverted; beyond a limit the size stays
    // put until the pointer returns into range.
    const int next = clamped(m_valueAtPress + (m_inverted ? -distance : distance));
    if (next != m_value) {
        m_value = next;
        Q_EMIT moved(m_value);
    }
}

void PanelResizer::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button leaves the drag running.
    if (!m_dragging || event->button() != Qt::LeftButton) {
        return;
    }
    m_dragging = false;
    update();
    // A plain click, or a drag back to its start, reports nothing.
    if (m_value != m_valueAtPress) {
        Q_EMIT finished(m_value);
    }
}

void PanelResizer::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys move the bar the way the pointer would.
    const bool vertical = m_direction == Direction::Vertical;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up:
        step = vertical ? -keyStep : 0;
        break;
    case Qt::Key_Down:
        step = vertical ? keyStep : 0;
        break;
    case Qt::Key_Left:
        step = vertical ? 0 : -keyStep;
        break;
    case Qt::Key_Right:
        step = vertical ? 0 : keyStep;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    const int next = clamped(m_value + (m_inverted ? -step : step));
    // Arrows across the bar's axis give step 0 and are swallowed here without effect. With a
    // maximum of 400, Down at 395 gives 400, and a further press sends nothing.
    if (step != 0 && next != m_value) {
        m_value = next;
        Q_EMIT moved(m_value);
        Q_EMIT finished(m_value);
    }
}

void PanelResizer::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void PanelResizer::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace hourbloom::ui
