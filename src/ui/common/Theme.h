#pragma once

#include "core/common/ThemeColors.h"

#include <QColor>

namespace hourbloom::ui {

QColor toQColor(const Rgba& rgba);
// A named theme colour ("--color-red"); transparent black for an unknown name.
QColor themeColor(QStringView name);
// A CSS colour text kept in the data (a tag's, a setting's), or the named theme
// colour when the text is not one.
QColor cssTextColor(const QString& text, QStringView fallbackName);

// The colours a tag chip is drawn in: its stored text and background (or the
// named fallbacks), opaque on the page and readable in either scheme.
struct TagChipColors
{
    QColor text;
    QColor background;
};
TagChipColors tagChipColors(const QString& text, const QString& background);

} // namespace hourbloom::ui
