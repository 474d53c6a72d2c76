#pragma once

#include <QColor>
#include <QIcon>
#include <QStringView>

class QPainter;

namespace hourbloom::ui {

// An embedded Fluent icon ("pin_24_regular") drawn in `color` at any size.
QIcon fluentIcon(QStringView name, const QColor& color);
// The same icon painted into `rect`, from a cache kept for lists that repaint often.
void paintFluentIcon(QPainter& painter, const QRect& rect, QStringView name, const QColor& color);

} // namespace hourbloom::ui
