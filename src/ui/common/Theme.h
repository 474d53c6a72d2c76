#pragma once

#include "common/ThemeColors.h"

#include <QColor>

namespace hourbloom::ui {

QColor toQColor(const Rgba& rgba);
// A named theme colour ("--color-red"); transparent black for an unknown name.
QColor themeColor(QStringView name);

} // namespace hourbloom::ui
