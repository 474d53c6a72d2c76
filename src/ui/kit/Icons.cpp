#include "Icons.h"

#include "TintedSvgIconEngine.h"

namespace hourbloom::ui {

QIcon fluentIcon(QStringView name, const QColor& color)
{
    return QIcon(new TintedSvgIconEngine(
        QStringLiteral(":/icons/") + name.toString() + QStringLiteral(".svg"), color));
}

} // namespace hourbloom::ui
