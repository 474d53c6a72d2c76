/*
 * Lays out tags as rounded chips in wrapping rows, then paints them and finds the close mark under
 * a point. lay() fixes the rectangles and the font, which paint() and closeAt() read without
 * measuring again, so a change of tags, width or font needs a new lay(). Points must be in the
 * same coordinates as the origin given to it.
 */
#include "ui/kit/TagChips.h"

#include "ui/common/TextWidth.h"
#include "ui/common/Theme.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

namespace hourbloom::ui {

namespace {

constexpr int padding = 8;
constexpr int closeSize = 12;

// Thousands of rows carry the same few tags: each name is measured once per font.
int nameWidth(const QFont& font, const QString& name)
{
    static QHash<QString, int> widths;
    constexpr qsizetype maxKept = 4096; // renamed tags leave old names behind
    // The font is part of the key, as the same name has another width in another font.
    const QString key = font.key() + u'\n' + name;
    if (const auto it = widths.constFind(key); it != widths.cend()) {
        return *it;
    }
    if (widths.size() >= maxKept) {
        // Dropping the whole table keeps it bounded; names still in use are simply measured again.
        widths.clear();
    }
    const int width = wholeTextWidth(font, name);
    widths.insert(key, width);
    return width;
}

} // namespace

QFont TagChips::chipFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(12);
    return font;
}

TagChips TagChips::lay(const QList<Tag>& tags, const QPoint& origin, int width, bool closable,
                       const QFont& base)
{
    TagChips chips;
    chips.m_font = chipFont(base);
    int x = origin.x();
    int y = origin.y();
    const int right = origin.x() + std::max(width, 1);
    for (const Tag& tag : tags) {
        // Names wider than 160 pixels are capped here and get an ellipsis in paint().
        const int textWidth = std::min(nameWidth(chips.m_font, tag.name), 160);
        const int chipWidth = padding * 2 + textWidth + (closable ? closeSize + 2 : 0);
        // The first chip of a row stays put even if too wide, so no row is left empty. At a width
        // of 100, chips of 60 and 40 do not share a row: the second would start at 64 and end at
        // 104, so it moves to y + 24.
        if (x > origin.x() && x + chipWidth > right) {
            x = origin.x();
            y += chipHeight + gap;
        }
        Chip chip{tag, QRect(x, y, chipWidth, chipHeight), QRect()};
        if (closable) {
            // QRect::right() is the last pixel inside. A 40-pixel name makes a chip 70 wide, so
            // the mark starts at 69 - 8 - 12 + 2 = 51 and its last pixel is 62.
            chip.close = QRect(chip.rect.right() - padding - closeSize + 2,
                               y + (chipHeight - closeSize) / 2, closeSize, closeSize);
        }
        chips.m_chips.append(chip);
        x += chipWidth + gap;
    }
    // y is the top of the last row, so two rows give 24 + 20 = 44.
    chips.m_height = chips.m_chips.isEmpty() ? 0 : y - origin.y() + chipHeight;
    return chips;
}

void TagChips::paint(QPainter& painter, std::optional<qint64> hoveredTag) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(m_font);
    for (const Chip& chip : m_chips) {
        QRectF box = QRectF(chip.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (hoveredTag == chip.tag.id) {
            // Grows a little under the pointer.
            const QPointF centre = box.center();
            // Only the painted box grows; the laid out rectangle, the text and the close mark stay
            // where they are.
            box.setSize(box.size() * 1.05);
            box.moveCenter(centre);
        }
        const TagChipColors colors = tagChipColors(chip.tag.color, chip.tag.backgroundColor);
        const QColor& background = colors.background;
        painter.setPen(QPen(background, 1));
        painter.setBrush(background);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QColor& color = colors.text;
        painter.setPen(color);
        QRect label = chip.rect.adjusted(padding, 0, -padding, 0);
        if (!chip.close.isEmpty()) {
            // Keeps the name clear of the mark; in a chip without one it runs up to the padding.
            label.setRight(chip.close.left() - 2);
        }
        painter.drawText(
            label, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(chip.tag.name, Qt::ElideRight, label.width()));
        if (!chip.close.isEmpty()) {
            const QRectF mark = QRectF(chip.close).adjusted(3, 3, -3, -3);
            painter.setPen(QPen(color, 1.2));
            painter.drawLine(mark.topLeft(), mark.bottomRight());
            painter.drawLine(mark.topRight(), mark.bottomLeft());
        }
    }
    painter.restore();
}

std::optional<qint64> TagChips::closeAt(const QPoint& point) const
{
    for (const Chip& chip : m_chips) {
        // The 12-pixel mark answers 2 pixels further on each side, giving a target of 16 by 16.
        if (chip.close.adjusted(-2, -2, 2, 2).contains(point)) {
            return chip.tag.id;
        }
    }
    return std::nullopt;
}

} // namespace hourbloom::ui
