/*
 * Works out the sheet's width by clamping alone, with no state.
 */
#include "core/shell/HomeWidths.h"

#include <algorithm>

namespace hourbloom::homewidths {

int sheetWidth(int stored, int shared, bool automatic)
{
    int sheet = stored;
    if (automatic) {
        sheet = std::clamp(shared - comfortableMiddle, defaultSheet, grownSheet);
    }
    const int floor = std::min(sheet, sheetContent);
    // Stored 300, shared 600: 600 - 370 leaves 230, so the floor of 276 wins.
    return std::max(minSheet, std::max(floor, std::min(sheet, shared - minMiddle)));
}

} // namespace hourbloom::homewidths
