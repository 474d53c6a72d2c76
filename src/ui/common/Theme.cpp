#include "Theme.h"

namespace hourbloom::ui {

QColor toQColor(const Rgba& rgba)
{
    QColor color(rgba.red, rgba.green, rgba.blue);
    color.setAlphaF(float(rgba.alpha));
    return color;
}

QColor themeColor(QStringView name)
{
    const auto rgba = theme::color(name);
    return rgba ? toQColor(*rgba) : QColor(Qt::transparent);
}

QColor cssTextColor(const QString& text, QStringView fallbackName)
{
    const auto rgba = theme::resolveColor(text);
    return rgba ? toQColor(*rgba) : themeColor(fallbackName);
}

} // namespace hourbloom::ui
