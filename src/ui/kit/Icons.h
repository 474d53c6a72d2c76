#pragma once

#include <QColor>
#include <QIcon>
#include <QStringView>

namespace hourbloom::ui {

// An embedded Fluent icon ("pin_24_regular") drawn in `color`.
QIcon fluentIcon(QStringView name, const QColor& color, int size = 24);

} // namespace hourbloom::ui
