#include "ViewButton.h"

#include "common/Theme.h"
#include "kit/Icons.h"

#include <QPainter>

namespace hourbloom::ui {

ViewButton::ViewButton(const QString& key, QStringView iconName, const QString& tooltip,
                       QWidget* parent)
    : QToolButton(parent), m_key(key), m_icon(fluentIcon(iconName, toQColor(theme::kitText), 18)),
      m_greyIcon(fluentIcon(iconName, themeColor(u"--color-text-secondary"), 18))
{
    setObjectName(key);
    setFixedSize(30, 25);
    setToolTip(tooltip);
    setCursor(Qt::PointingHandCursor);
}

void ViewButton::setOn(bool on)
{
    m_on = on;
    update();
}

void ViewButton::setLooksDisabled(bool disabled)
{
    m_looksDisabled = disabled;
    setCursor(disabled ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
    update();
}

void ViewButton::setLightBackground(bool light)
{
    m_lightBackground = light;
    update();
}

void ViewButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = rect();
    if (m_looksDisabled) {
        // Shrunk a little, as a button that does not take presses.
        const qreal inset = box.width() * 0.025;
        box.adjust(inset, inset * box.height() / box.width(), -inset,
                   -inset * box.height() / box.width());
    }
    double opacity = m_on ? 1.0 : 0.6;
    if (m_looksDisabled && m_on) {
        opacity = 0.4;
    }
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        themeColor(m_lightBackground ? u"--color-background-light" : u"--color-background-dark"));
    painter.drawRoundedRect(box, 4, 4);
    const QIcon& icon = m_on && !m_looksDisabled ? m_icon : m_greyIcon;
    const QRect iconRect(QPoint(0, 0), QSize(18, 18));
    icon.paint(&painter, iconRect.translated(box.center().toPoint() - iconRect.center()));
}

} // namespace hourbloom::ui
