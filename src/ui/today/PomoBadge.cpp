/*
 * Paints two counts as a badge, in three runs of text side by side so that the slash can have its
 * own colour. The runs' widths are measured on first need and shared by sizeHint() and
 * paintEvent(). A change of counts or font has to clear m_measured before it asks for a new
 * layout, or the old widths would be used again.
 */
#include "ui/today/PomoBadge.h"

#include "ui/common/Theme.h"

#include <QEvent>
#include <QPainter>

namespace hourbloom::ui {

namespace {

constexpr int kPadding = 8;
const QString kSlash = QStringLiteral("/");

} // namespace

PomoBadge::PomoBadge(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PomoBadge::setCounts(qint64 day, qint64 all)
{
    // Equal counts cost neither a layout nor a repaint.
    if (day == m_day && all == m_all) {
        return;
    }
    m_day = day;
    m_all = all;
    m_measured = false;
    updateGeometry();
    update();
}

QString PomoBadge::head() const
{
    return QStringLiteral("🍅") + QString::number(m_day);
}

QString PomoBadge::text() const
{
    return head() + kSlash + QString::number(m_all);
}

void PomoBadge::measure() const
{
    if (m_measured) {
        return;
    }
    m_measured = true;
    const QFontMetrics metrics = fontMetrics();
    m_headWidth = metrics.horizontalAdvance(head());
    m_slashWidth = metrics.horizontalAdvance(kSlash);
    m_tailWidth = metrics.horizontalAdvance(QString::number(m_all));
}

QSize PomoBadge::sizeHint() const
{
    measure();
    // Runs of 30, 5 and 15 give a width of 66: 50 of text and 8 on either side.
    return {m_headWidth + m_slashWidth + m_tailWidth + 2 * kPadding, fontMetrics().height() + 2};
}

void PomoBadge::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_measured = false;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void PomoBadge::paintEvent(QPaintEvent*)
{
    measure();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(u"--color-background-light"));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);

    // drawText() wants the baseline: a height of 22 and a font 20 high with an ascent of 16 give 1
    // + 16 = 17.
    const int baseline = (height() - fontMetrics().height()) / 2 + fontMetrics().ascent();
    int x = kPadding;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(x, baseline, head());
    x += m_headWidth;
    painter.setPen(themeColor(u"--color-blue"));
    painter.drawText(x, baseline, kSlash);
    x += m_slashWidth;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(x, baseline, QString::number(m_all));
}

} // namespace hourbloom::ui
