/*
 * Computes the rectangles of one activity row without painting anything. Fixed fields are taken
 * from the right edge inwards, and the title gets what remains after the indent for its depth.
 * Height and placement come from the same lay, so both wrap the chips alike.
 */
#include "ui/activities/SheetRowGeometry.h"

#include <algorithm>

namespace hourbloom::ui {

bool SheetRowGeometry::isAppointment(const Activity& activity)
{
    return activity.activityClass.valueOr(ActivityClass::T) == ActivityClass::S;
}

// The result is 1 or 2. Only an idle appointment without an interruption drops its class icon;
// with an interruption it shows both, and so does an idle activity of another class.
int SheetRowGeometry::kindIconCount(const Activity& activity)
{
    const bool idle = activity.isUntaetigkeit.valueOr(false);
    const bool classIcon = activity.interruption.has() || !isAppointment(activity) || !idle;
    return (idle ? 1 : 0) + (classIcon ? 1 : 0);
}

SheetRowGeometry SheetRowGeometry::lay(const QRect& row, const Activity& activity, int depth,
                                       const QList<Tag>& chipTags, const QFont& font)
{
    SheetRowGeometry g;
    g.line = QRect(row.left(), row.top(), row.width(), lineHeight);
    const int top = row.top() + (lineHeight - fieldHeight) / 2;
    int right = row.right() - gap;
    // QRect::right() is inclusive, hence the + 1: with right at 395, a width of 70 covers 326 to
    // 395 and the next field ends at 321.
    const auto takeRight = [&](int width) {
        const QRect field(right - width + 1, top, width, fieldHeight);
        right -= width + gap;
        return field;
    };
    // In a narrow column the date and the location give up some of their
    // width before the title does.
    const int spare = row.width() - depth * indent - numberWidth - 4 * gap;
    // At depth 0 a row of 240 px has 240 - 32 - 16 = 192 to spare, a quarter being 48: the date
    // gets its minimum of 56, the location 48. At 400 px the quarter is 88, so the date stops at
    // 70 and the location gets 88.
    g.date = takeRight(std::clamp(spare / 4, 56, dateWidth));
    g.number = takeRight(numberWidth);
    if (isAppointment(activity)) {
        g.location = takeRight(std::clamp(spare / 4, 48, locationWidth));
    }
    const int left = row.left() + gap + depth * indent;
    g.titleField = QRect(left, top, std::max(right - left + 1, 40), fieldHeight);

    const int icons = kindIconCount(activity);
    g.handle = QRect(left + 4, top, icons * (iconSize + 2) + 2, fieldHeight);
    for (int i = 0; i < icons; ++i) {
        g.kindIcons.append(QRect(g.handle.left() + 1 + i * (iconSize + 2),
                                 top + (fieldHeight - iconSize) / 2, iconSize, iconSize));
    }
    g.tagIcon = QRect(g.titleField.right() - 4 - iconSize + 1, top + (fieldHeight - iconSize) / 2,
                      iconSize, iconSize);
    g.titleText =
        QRect(g.handle.right() + 3, top, g.tagIcon.left() - g.handle.right() - 6, fieldHeight);
    if (!chipTags.isEmpty()) {
        g.chips = TagChips::lay(chipTags, QPoint(left + 4, row.top() + lineHeight),
                                row.right() - left - 8, true, font);
    }
    return g;
}

int SheetRowGeometry::heightFor(int width, const Activity& activity, int depth,
                                const QList<Tag>& chipTags, const QFont& font)
{
    if (chipTags.isEmpty()) {
        return lineHeight;
    }
    // Chips wrap by the width left after the indent, so depth matters to the height as well.
    const SheetRowGeometry g = lay(QRect(0, 0, width, lineHeight), activity, depth, chipTags, font);
    return lineHeight + g.chips.height() + 4;
}

} // namespace hourbloom::ui
