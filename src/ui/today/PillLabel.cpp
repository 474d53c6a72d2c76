/*
 * Draws a rounded background of a settable colour under a label's text.
 */
#include "ui/today/PillLabel.h"

#include <QPainter>

namespace hourbloom::ui {

PillLabel::PillLabel(QWidget* parent) : QLabel(parent)
{
    setContentsMargins(8, 1, 8, 1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillLabel::setPillColor(const QColor& color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void PillLabel::paintEvent(QPaintEvent* event)
{
    if (m_color.alpha() > 0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    // The block above ends its painter before the label opens its own, and the text then lands
    // over the background.
    QLabel::paintEvent(event);
}

} // namespace hourbloom::ui
