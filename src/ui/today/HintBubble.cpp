/*
 * Draws a fixed text in a rounded box that is sized once, in the constructor, and stays hidden
 * until showAbove moves it into place; hiding it again is left to its owner.
 */
#include "ui/today/HintBubble.h"

#include "ui/common/Theme.h"

#include <QPainter>

namespace hourbloom::ui {

HintBubble::HintBubble(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    // Leaves 8 pixels beside the text on each side and 4 above and below. The metrics are those of
    // the small font, so setFont has to come first.
    resize(fontMetrics().size(0, m_text) + QSize(16, 8));
    hide();
}

void HintBubble::showAbove(const QPoint& point)
{
    move(point.x() - width() / 2, point.y() - height());
    raise();
    show();
}

void HintBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(theme::kit().hintBubble));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setPen(toQColor(theme::kit().hintBubbleText));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace hourbloom::ui
