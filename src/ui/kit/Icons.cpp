#include "Icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace hourbloom::ui {

QIcon fluentIcon(QStringView name, const QColor& color, int size)
{
    QSvgRenderer renderer(QStringLiteral(":/icons/") + name.toString() + QStringLiteral(".svg"));
    QIcon icon;
    if (!renderer.isValid()) {
        return icon;
    }
    // Both resolutions, so the icon stays sharp on scaled screens.
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace hourbloom::ui
