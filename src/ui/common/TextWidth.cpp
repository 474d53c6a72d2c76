/*
 * Rounds the fractional advance up and adds one: 40.2 becomes 42.
 */
#include "ui/common/TextWidth.h"

#include <QFontMetricsF>
#include <cmath>

namespace hourbloom::ui {

int wholeTextWidth(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

} // namespace hourbloom::ui
