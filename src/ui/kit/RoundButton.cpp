/*
 * Paints a push button as a pill whose colours follow its kind, its tertiary flag and the pointer.
 * The setters and the enter and leave events store state and ask for a repaint, and paintEvent
 * turns that state into one Look. Clicks, focus and the pressed state stay with QPushButton.
 */
#include "ui/kit/RoundButton.h"

#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace hourbloom::ui {

namespace {

struct Look
{
    QColor fill;
    QColor border;
    QColor text;
};

// Info, Success and Error choose an accent that serves as the fill, or as the text when tertiary.
// Secondary and Default return from inside the switch, so `tertiary` does not affect them.
Look lookFor(RoundButton::Kind kind, bool tertiary, bool hovered, bool pressed)
{
    const bool lit = hovered || pressed;
    QColor accent;
    switch (kind) {
    case RoundButton::Kind::Error:
        accent = themeColor(lit ? u"--color-red-dark" : u"--color-red");
        break;
    case RoundButton::Kind::Info:
        accent = themeColor(lit ? u"--color-blue" : u"--color-blue-dark");
        break;
    case RoundButton::Kind::Success:
        accent = themeColor(lit ? u"--color-green" : u"--color-green-dark");
        break;
    case RoundButton::Kind::Secondary:
        return {themeColor(lit ? u"--color-background-dark" : u"--color-background-light"),
                Qt::transparent, toQColor(theme::kit().text)};
    case RoundButton::Kind::Default:
        return {themeColor(u"--color-background"),
                lit ? toQColor(theme::kit().primaryHover) : themeColor(u"--color-background-dark"),
                lit ? toQColor(theme::kit().primaryHover) : toQColor(theme::kit().text)};
    }
    if (tertiary) {
        // Without a fill the accent must go to the text; a light background appears when hovered
        // or pressed.
        return {lit ? themeColor(u"--color-background-light") : Qt::transparent, Qt::transparent,
                accent};
    }
    return {accent, Qt::transparent, themeColor(u"--color-background")};
}

} // namespace

RoundButton::RoundButton(const QString& text, Kind kind, QWidget* parent)
    : QPushButton(text, parent), m_kind(kind)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setAttribute(Qt::WA_Hover);
}

void RoundButton::setTertiary(bool tertiary)
{
    m_tertiary = tertiary;
    update();
}

void RoundButton::setStrong(bool strong)
{
    QFont f = font();
    f.setWeight(strong ? QFont::DemiBold : QFont::Normal);
    setFont(f);
}

void RoundButton::setFluentIcon(const QString& name, const QString& tip)
{
    m_icon = name;
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

void RoundButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void RoundButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void RoundButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        // Set before anything is drawn, so fill, border, icon and text all fade together.
        painter.setOpacity(0.5);
    }
    const Look look = lookFor(m_kind, m_tertiary, m_hovered, isDown());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2;
    // A transparent border in the Look means no outline, so the pen is dropped.
    painter.setPen(look.border.alpha() ? QPen(look.border, 1) : Qt::NoPen);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(box, radius, radius);
    if (!m_icon.isEmpty()) {
        // The icon takes three fifths of the shorter side; multiplying first keeps the precision,
        // so 32 gives 96 / 5 = 19 and not 0.
        const int side = std::min(width(), height()) * 3 / 5;
        QRect icon(0, 0, side, side);
        icon.moveCenter(rect().center());
        paintFluentIcon(painter, icon, m_icon, look.text);
        // An icon replaces the text, even if the button has one.
        return;
    }
    painter.setPen(look.text);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace hourbloom::ui
