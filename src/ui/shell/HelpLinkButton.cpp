/*
 * Draws a rounded link button and animates how far it is raised under the pointer. Entering and
 * leaving set a new target for the animation, each step of which asks for a repaint, and painting
 * reads the current height from it. The size hint includes a margin on every side, which the
 * painting relies on for the shadow and the raised position.
 */
#include "ui/shell/HelpLinkButton.h"

#include "ui/common/Theme.h"
#include "ui/kit/SoftShadow.h"

#include <QPainter>

namespace hourbloom::ui {

namespace {

constexpr int paddingX = 20;
constexpr int paddingY = 12;
constexpr int glow = 6; // room around for the glow and the lift
constexpr double hoverLift = 2.0;

} // namespace

HelpLinkButton::HelpLinkButton(const QString& text, const QColor& fill, const QColor& hoverText,
                               QWidget* parent)
    : QPushButton(text, parent), m_fill(fill), m_hoverText(hoverText)
{
    QFont font = this->font();
    font.setPixelSize(14);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    m_lift.setStartValue(0.0);
    m_lift.setEndValue(0.0);
    m_lift.setDuration(200);
    connect(&m_lift, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize HelpLinkButton::sizeHint() const
{
    // A text 40 px wide needs 80 with its padding, so the minimum of 90 wins, and the hint is 102
    // wide with the glow.
    const int width = std::max(90, fontMetrics().horizontalAdvance(text()) + 2 * paddingX);
    return {width + 2 * glow, fontMetrics().height() + 2 * paddingY + 2 * glow};
}

void HelpLinkButton::liftTo(double px)
{
    m_lift.stop();
    // Starting from the present height avoids a jump: left at 1.3 px, the button sinks from 1.3
    // and not from 2.
    m_lift.setStartValue(m_lift.currentValue().isValid() ? m_lift.currentValue() : 0.0);
    m_lift.setEndValue(px);
    m_lift.start();
}

void HelpLinkButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    if (isEnabled()) {
        liftTo(hoverLift);
    }
    QPushButton::enterEvent(event);
}

void HelpLinkButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    // Lowered even when disabled, as it may have been disabled while raised.
    liftTo(0.0);
    QPushButton::leaveEvent(event);
}

void HelpLinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At rest 2 px are free above and 10 below, where the shadow falls; the full lift of 2 px
    // brings the top exactly to 0, still unclipped.
    const QRectF pill =
        QRectF(rect()).adjusted(glow, glow - 4, -glow, -glow - 4).translated(0, -lift());
    painter.setPen(Qt::NoPen);
    if (isEnabled()) {
        // "0 4px 12px" of the button's own colour.
        paintSoftShadow(painter, pill, 8, m_fill, glow, 4, 0.35);
    }
    QColor fill = m_fill;
    if (!isEnabled()) {
        fill.setAlphaF(0.5);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(pill, 8, 8);
    if (hasFocus()) {
        painter.setPen(QPen(m_hoverText, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), 7, 7);
    }
    painter.setPen(!isEnabled()            ? themeColor(u"--color-text-secondary")
                   : m_hovered || isDown() ? m_hoverText
                                           : themeColor(u"--color-text-primary"));
    painter.drawText(pill, Qt::AlignCenter, text());
}

} // namespace hourbloom::ui
