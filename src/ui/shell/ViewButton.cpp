/*
 * Paints a small switch whose look follows two flags, on and looks-disabled. A change of either
 * goes through animateLook(), which eases opacity and scale together from their present values to
 * the new target, and each step repaints the button. The icon and the background colour are picked
 * while painting and change at once.
 */
#include "ui/shell/ViewButton.h"

#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"

#include <QPainter>

namespace hourbloom::ui {

ViewButton::ViewButton(const QString& key, QStringView iconName, const QString& tooltip,
                       QWidget* parent)
    : QToolButton(parent), m_key(key), m_icon(fluentIcon(iconName, toQColor(theme::kit().text))),
      m_greyIcon(fluentIcon(iconName, themeColor(u"--color-text-secondary")))
{
    setObjectName(key);
    setFixedSize(30, 25);
    setToolTip(tooltip);
    setCursor(Qt::PointingHandCursor);
    m_ease.setDuration(300);
    m_ease.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_ease, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const QPointF look = value.toPointF(); // opacity, scale
        m_opacity = look.x();
        m_scale = look.y();
        update();
    });
}

// Being off gives 0.6 whether or not the button looks disabled; only an active one that looks
// disabled drops to 0.4.
double ViewButton::targetOpacity() const
{
    if (m_looksDisabled && m_on) {
        return 0.4;
    }
    return m_on ? 1.0 : 0.6;
}

void ViewButton::animateLook()
{
    const QPointF target(targetOpacity(), m_looksDisabled ? 0.95 : 1.0);
    if (!isVisible()) {
        // Nothing to watch: take the new look at once.
        m_ease.stop();
        m_opacity = target.x();
        m_scale = target.y();
        update();
        return;
    }
    // The ease begins at the values now on screen, so a change halfway does not jump: interrupted
    // at opacity 0.8, the next one starts from 0.8.
    m_ease.stop();
    m_ease.setStartValue(QPointF(m_opacity, m_scale));
    m_ease.setEndValue(target);
    m_ease.start();
}

void ViewButton::setOn(bool on)
{
    if (m_on != on) {
        m_on = on;
        animateLook();
    }
}

// Only the look and the cursor change. The widget stays enabled and still emits clicked(), so the
// receiver has to decide what a press does.
void ViewButton::setLooksDisabled(bool disabled)
{
    if (m_looksDisabled != disabled) {
        m_looksDisabled = disabled;
        setCursor(disabled ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
        animateLook();
    }
}

void ViewButton::setLightBackground(bool light)
{
    // Asked again on every tick of the timer; only a change is drawn.
    if (m_lightBackground != light) {
        m_lightBackground = light;
        update();
    }
}

void ViewButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF box = rect();
    // Shrunk a little while it does not take presses.
    const qreal insetX = box.width() * (1.0 - m_scale) / 2;
    const qreal insetY = box.height() * (1.0 - m_scale) / 2;
    // At scale 0.95 the 30 by 25 box loses 0.75 px on the left and right and 0.625 px at the top
    // and bottom. The icon keeps its 18 px.
    box.adjust(insetX, insetY, -insetX, -insetY);
    painter.setOpacity(m_opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        themeColor(m_lightBackground ? u"--color-background-light" : u"--color-background-dark"));
    painter.drawRoundedRect(box, 4, 4);
    const QIcon& icon = m_on && !m_looksDisabled ? m_icon : m_greyIcon;
    const QRect iconRect(QPoint(0, 0), QSize(18, 18));
    icon.paint(&painter, iconRect.translated(box.center().toPoint() - iconRect.center()));
}

} // namespace hourbloom::ui
