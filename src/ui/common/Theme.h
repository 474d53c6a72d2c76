#pragma once

#include "common/ThemeColors.h"

#include <QColor>

namespace hourbloom::ui {

QColor toQColor(const Rgba& rgba);
// A named theme colour ("--color-red"); transparent black for an unknown name.
QColor themeColor(QStringView name);
// A CSS colour text kept in the data (a tag's, a setting's), or the named theme
// colour when the text is not one.
QColor cssTextColor(const QString& text, QStringView fallbackName);

} // namespace hourbloom::ui
