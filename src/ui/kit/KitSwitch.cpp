/*
 * Paints a two-state button as a rounded rail with a knob. QAbstractButton keeps the checked state
 * and handles the input; paintEvent reads that state for the rail's colour and the knob's side.
 */
#include "ui/kit/KitSwitch.h"

#include "ui/common/Theme.h"

#include <QPainter>

namespace hourbloom::ui {

KitSwitch::KitSwitch(QWidget* parent)
    : QAbstractButton(parent), m_on(themeColor(u"--color-primary")),
      m_off(themeColor(u"--color-background-dark"))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KitSwitch::setRailColors(const QColor& on, const QColor& off)
{
    m_on = on;
    m_off = off;
    update();
}

void KitSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rail = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(hasFocus() ? QPen(themeColor(u"--color-primary"), 1) : QPen(Qt::NoPen));
    painter.setBrush(isChecked() ? m_on : m_off);
    painter.drawRoundedRect(rail, rail.height() / 2, rail.height() / 2);
    // At 34 by 18 the rail is 32 by 16 and the knob 12 wide, its left edge at 3 when off and 19
    // when on.
    const double knob = rail.height() - 4;
    const double x = isChecked() ? rail.right() - 2 - knob : rail.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(u"--color-background"));
    painter.drawEllipse(QRectF(x, rail.top() + 2, knob, knob));
}

} // namespace hourbloom::ui
