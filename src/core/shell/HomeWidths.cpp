#include "core/shell/HomeWidths.h"

#include <algorithm>

namespace hourbloom::homewidths {

int sheetWidth(int stored, int shared, bool automatic)
{
    int sheet = stored;
    if (automatic) {
        sheet = std::clamp(shared - comfortableMiddle, defaultSheet, grownSheet);
    }
    return std::max(minSheet, std::min(sheet, shared - minMiddle));
}

} // namespace hourbloom::homewidths
