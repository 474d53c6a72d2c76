#pragma once

#include <QColor>
#include <QIcon>
#include <QStringView>

namespace hourbloom::ui {

// An embedded Fluent icon ("pin_24_regular") drawn in `color` at any size.
QIcon fluentIcon(QStringView name, const QColor& color);

} // namespace hourbloom::ui
