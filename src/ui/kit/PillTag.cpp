/*
 * Paints a text on a rounded pill coloured by its kind, and sizes the widget to fit. setText and
 * resizeEvent both compare the width with sizeHint, so the tooltip appears just when the text is
 * cut; paintEvent makes the same comparison to decide on the ellipsis.
 */
#include "ui/kit/PillTag.h"

#include "ui/common/TextWidth.h"
#include "ui/common/Theme.h"

#include <QPainter>
#include <algorithm>

namespace hourbloom::ui {

namespace {

constexpr int paddingX = 10;
constexpr int pillHeight = 28;

struct Look
{
    QColor fill;
    QColor border;
    QColor text;
};

Look lookOf(PillTag::Kind kind)
{
    switch (kind) {
    case PillTag::Kind::Info:
        return {themeColor(u"--color-blue-light-transparent"), themeColor(u"--color-blue-light"),
                themeColor(u"--color-blue-dark")};
    case PillTag::Kind::Warning:
        return {themeColor(u"--color-orange-light-transparent"),
                themeColor(u"--color-orange-light"), themeColor(u"--color-orange")};
    case PillTag::Kind::Default:
        break;
    }
    return {themeColor(u"--color-background-light-light"), themeColor(u"--color-background-dark"),
            themeColor(u"--color-text-primary")};
}

} // namespace

PillTag::PillTag(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // A tag may be let shrink (a `Maximum` policy): its text is then cut at the
    // end and whole in its tooltip.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PillTag::setKind(Kind kind)
{
    // The size does not depend on the kind, so a repaint is enough and the layout is left alone.
    m_kind = kind;
    update();
}

void PillTag::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    setToolTip(width() < sizeHint().width() ? m_text : QString());
    // A new text changes sizeHint, and the layout must be told to ask for it again.
    updateGeometry();
    update();
}

QSize PillTag::sizeHint() const
{
    return {wholeTextWidth(font(), m_text) + 2 * paddingX, pillHeight};
}

QSize PillTag::minimumSizeHint() const
{
    // A long text may shrink to about four wide letters and the ellipsis, while a short one asks
    // for no more than its whole width.
    const QSize whole = sizeHint();
    return {std::min(whole.width(),
                     fontMetrics().horizontalAdvance(QStringLiteral("MMMM…")) + 2 * paddingX),
            whole.height()};
}

void PillTag::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    setToolTip(width() < sizeHint().width() ? m_text : QString());
}

void PillTag::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = lookOf(m_kind);
    // The half-pixel inset puts the 1-pixel border on pixel centres, keeping it sharp. A height of
    // 28 becomes 27, so the ends have a radius of 13.5.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(look.border);
    painter.setBrush(look.fill);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setPen(look.text);
    const QString shown =
        width() >= sizeHint().width()
            ? m_text
            : fontMetrics().elidedText(m_text, Qt::ElideRight, width() - 2 * paddingX);
    painter.drawText(rect(), Qt::AlignCenter, shown);
}

} // namespace hourbloom::ui
