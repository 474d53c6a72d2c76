/*
 * Places child widgets from left to right and starts a new row when the next one would pass the
 * right edge. A single routine, arrange, serves both measuring and placing, so the height reported
 * for a width matches what a resize to that width then does.
 */
#include "ui/activities/ChipFlow.h"

namespace hourbloom::ui {

ChipFlow::ChipFlow(int gap, QWidget* parent) : QWidget(parent), m_gap(gap)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChipFlow::setItems(const QList<QWidget*>& items)
{
    // Deleted later: the old item may be the one whose click asked for this.
    for (QWidget* old : std::as_const(m_items)) {
        old->hide();
        old->deleteLater();
    }
    m_items = items;
    for (QWidget* item : m_items) {
        item->setParent(this);
        item->show();
    }
    arrange(width(), true);
    updateGeometry();
}

int ChipFlow::arrange(int width, bool apply) const
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* item : m_items) {
        const QSize size = item->sizeHint().expandedTo(item->minimumSize());
        // The x > 0 test keeps a first item that is wider than the flow on the top row. With width
        // 200 and gap 8, items 90, 90 and 50 wide start at 0, 98 and, since 196 + 50 is too far,
        // at 0 of the next row.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (apply) {
            item->setGeometry(x, y, size.width(), size.height());
        }
        x += size.width() + m_gap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return y + rowHeight;
}

int ChipFlow::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize ChipFlow::sizeHint() const
{
    return {width() > 0 ? width() : 370, heightForWidth(width() > 0 ? width() : 370)};
}

void ChipFlow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

} // namespace hourbloom::ui
