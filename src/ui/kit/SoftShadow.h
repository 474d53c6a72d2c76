#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace hourbloom::ui {

// A soft shadow around a rounded shape, painted as `spread` rings that fade
// outward from `strongest` opacity, `drop` pixels down: a blur effect would
// render again whatever it shades on every change.
void paintSoftShadow(QPainter& painter, const QRectF& shape, qreal radius, QColor color, int spread,
                     qreal drop, qreal strongest);

} // namespace hourbloom::ui
