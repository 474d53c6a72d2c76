/*
 * Turns an icon name and a colour into a QIcon over an embedded SVG, and paints such icons through
 * a cache that lasts as long as the program.
 */
#include "ui/kit/Icons.h"

#include "ui/kit/TintedSvgIconEngine.h"

#include <QHash>
#include <QPainter>

namespace hourbloom::ui {

QIcon fluentIcon(QStringView name, const QColor& color)
{
    return QIcon(new TintedSvgIconEngine(
        QStringLiteral(":/icons/") + name.toString() + QStringLiteral(".svg"), color));
}

void paintFluentIcon(QPainter& painter, const QRect& rect, QStringView name, const QColor& color)
{
    // Cached by name and colour: lists repaint often.
    static QHash<QString, QIcon> icons;
    // HexArgb keeps alpha in the key, so colours that differ just in opacity get separate entries.
    const QString key = name.toString() + u'|' + color.name(QColor::HexArgb);
    auto it = icons.find(key);
    if (it == icons.end()) {
        it = icons.insert(key, fluentIcon(name, color));
    }
    it->paint(&painter, rect);
}

} // namespace hourbloom::ui
