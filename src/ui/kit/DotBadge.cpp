/*
 * Wraps a widget in a slightly larger one and paints a dot in its top right corner. Mouse moves
 * and leaving go through setDotHovered, whose flag picks the dot's colour in paintEvent. A left
 * release inside the badge and the Space, Return or Enter key both end in clicked.
 */
#include "ui/kit/DotBadge.h"

#include "ui/common/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace hourbloom::ui {

DotBadge::DotBadge(QWidget* content, const QString& tip, QWidget* parent) : QWidget(parent)
{
    setToolTip(tip);
    setAccessibleName(tip);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves would arrive just while a mouse button is held.
    setMouseTracking(true);
    // Reached with Tab; Space or Enter opens what it opens.
    setFocusPolicy(Qt::TabFocus);
    content->setParent(this);
    content->move(0, 4);
    // Taken once from the content's current size, so the content needs its final size beforehand:
    // a 24 by 24 one gives a 30 by 28 badge.
    setFixedSize(content->width() + 6, content->height() + 4);
}

void DotBadge::setDotHovered(bool hovered)
{
    if (hovered != m_dotHovered) {
        m_dotHovered = hovered;
        update();
    }
}

void DotBadge::mouseMoveEvent(QMouseEvent* event)
{
    // The dot's square plus 2 px of slack; in a badge 30 px wide it spans x 20 to 29 and y 0 to 9.
    setDotHovered(QRect(width() - dotSize - 2, 0, dotSize + 2, dotSize + 2)
                      .contains(event->position().toPoint()));
}

void DotBadge::leaveEvent(QEvent* event)
{
    setDotHovered(false);
    QWidget::leaveEvent(event);
}

void DotBadge::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

void DotBadge::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DotBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(m_dotHovered ? u"--color-red" : u"--color-blue"));
    painter.drawEllipse(QRectF(width() - dotSize - 0.5, 0.5, dotSize, dotSize));
    if (hasFocus()) {
        painter.setPen(QPen(themeColor(u"--color-primary"), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

} // namespace hourbloom::ui
