#pragma once

#include "core/records/Activity.h"
#include "ui/kit/TagChips.h"

#include <QRect>

namespace hourbloom::ui {

// Where the parts of one activity row are: the title field with the drag
// handle (kind icons) at its left end and the tag icon at its right end, the
// location, the estimate or minutes, the date, and the tag chips below.
struct SheetRowGeometry
{
    static constexpr int lineHeight = 32;
    static constexpr int fieldHeight = 26;
    static constexpr int indent = 20;
    static constexpr int iconSize = 16;
    static constexpr int gap = 4;
    static constexpr int locationWidth = 90;
    static constexpr int numberWidth = 32;
    static constexpr int dateWidth = 70;

    QRect line;
    QRect titleField; // the whole field, handle and tag icon included
    QRect handle;
    QList<QRect> kindIcons;
    QRect titleText;
    QRect tagIcon;
    QRect location; // appointments only
    QRect number;
    QRect date;
    TagChips chips;

    static bool isAppointment(const Activity& activity);
    // The kind icons shown at the handle: the cloud of an idle period first.
    static int kindIconCount(const Activity& activity);

    static SheetRowGeometry lay(const QRect& row, const Activity& activity, int depth,
                                const QList<Tag>& chipTags, const QFont& font);
    static int heightFor(int width, const Activity& activity, int depth, const QList<Tag>& chipTags,
                         const QFont& font);
};

} // namespace hourbloom::ui
