/*
 * Watches the whole application's mouse events to drag the panel by whatever widget inside it was
 * pressed. A press records the starting points, moves beyond the threshold shift the panel, and
 * the release stores its place in m_remembered. Until there is such a place, showing the panel or
 * resizing its parent puts it in the bottom right corner. Positions pass through the parent's
 * size, so without a parent nothing is placed.
 */
#include "ui/shell/DraggablePanel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcDrag, "hourbloom.ui.drag")

DraggablePanel::DraggablePanel(QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setCursor(Qt::OpenHandCursor);
    // Presses on the buttons inside count too, so the panel watches them all.
    qApp->installEventFilter(this);
    if (!parent) {
        qCWarning(lcDrag) << "Draggable container has no parent element on mount!";
    }
}

void DraggablePanel::forgetPlace()
{
    m_remembered.reset();
    place();
}

void DraggablePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    place();
    raise();
}

void DraggablePanel::place()
{
    if (!parentWidget()) {
        return;
    }
    // The size must be settled first, since both the clamping and the corner are worked out from
    // it.
    adjustSize();
    if (m_remembered) {
        move(clamped(*m_remembered));
        return;
    }
    const QSize area = parentWidget()->size();
    // An empty size falls back to 220 x 350: in a parent of 1000 x 800 that gives 760, 430.
    const QSize panel = size().isEmpty() ? QSize(220, 350) : size();
    move(qMax(0, area.width() - panel.width() - edgeGap),
         qMax(0, area.height() - panel.height() - edgeGap));
}

QPoint DraggablePanel::clamped(QPoint topLeft) const
{
    const QSize area = parentWidget()->size();
    // The inner qMax keeps the upper bound from falling below 0, so a panel larger than its parent
    // sits at the top or left edge.
    return QPoint(qBound(0, topLeft.x(), qMax(0, area.width() - width())),
                  qBound(0, topLeft.y(), qMax(0, area.height() - height())));
}

bool DraggablePanel::isOwn(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

bool DraggablePanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Kept inside the area as the window changes size.
    if (type == QEvent::Resize && watched == parentWidget() && isVisible()) {
        if (m_remembered) {
            move(clamped(pos()));
        } else {
            place();
        }
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        if (!isOwn(watched) || mouse->button() != Qt::LeftButton ||
            qobject_cast<QLineEdit*>(watched) || qobject_cast<QTextEdit*>(watched) ||
            qobject_cast<QPlainTextEdit*>(watched) || qobject_cast<QAbstractSpinBox*>(watched)) {
            return false;
        }
        // Global coordinates, because the panel moves under the pointer and local ones would shift
        // with it.
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_pressTopLeft = pos();
        m_dragging = false;
        setCursor(Qt::ClosedHandCursor);
        // The press still reaches the widget, so a plain click works as usual.
        return false;
    }
    if (!m_pressGlobal) {
        return false;
    }
    const QPoint delta = mouse->globalPosition().toPoint() - *m_pressGlobal;
    if (type == QEvent::MouseMove) {
        // An offset of 3, 4 is exactly 5 and does not drag yet; 4, 4 is about 5.7 and does.
        if (!m_dragging && std::hypot(delta.x(), delta.y()) > dragThreshold) {
            m_dragging = true;
        }
        if (m_dragging) {
            move(clamped(m_pressTopLeft + delta));
            return true;
        }
        return false;
    }
    // Release: a drag ends here and must not click what it started on.
    const bool dragged = m_dragging;
    m_pressGlobal.reset();
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    m_remembered = pos();
    if (dragged) {
        if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
            // The button won't see the swallowed release, so its pressed state is cleared here,
            // without a click.
            button->setDown(false);
        }
        return true;
    }
    return false;
}

} // namespace hourbloom::ui
