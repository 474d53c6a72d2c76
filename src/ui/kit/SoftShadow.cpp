/*
 * Paints a soft shadow by laying filled, see-through rounded shapes over each other, from the
 * largest inwards.
 */
#include "ui/kit/SoftShadow.h"

#include <QPainter>

namespace hourbloom::ui {

void paintSoftShadow(QPainter& painter, const QRectF& shape, qreal radius, QColor color, int spread,
                     qreal drop, qreal strongest)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int ring = spread; ring >= 1; --ring) {
        // With a spread of 3 and a strongest of 0.2, the rings get 0.05, 0.1 and 0.15.
        color.setAlphaF(float(strongest * (1.0 - double(ring) / (spread + 1))));
        painter.setBrush(color);
        painter.drawRoundedRect(shape.adjusted(-ring, -ring + drop, ring, ring + drop),
                                radius + ring, radius + ring);
    }
    painter.restore();
}

} // namespace hourbloom::ui
