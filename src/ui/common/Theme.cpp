/*
 * Turns theme colours and stored CSS colour texts into QColor, with a fallback where a name or
 * text gives no colour.
 */
#include "ui/common/Theme.h"

namespace hourbloom::ui {

QColor toQColor(const Rgba& rgba)
{
    QColor color(rgba.red, rgba.green, rgba.blue);
    // The alpha is a fraction from 0 to 1, unlike the whole numbers of the constructor.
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

TagChipColors tagChipColors(const QString& text, const QString& background)
{
    // Falls back twice: from the stored text to the named colour, then to a default Rgba.
    const auto rgbaOf = [](const QString& css, QStringView fallback) {
        return theme::resolveColor(css).value_or(theme::color(fallback).value_or(Rgba{}));
    };
    const theme::ChipColors chip = theme::readableChip(
        rgbaOf(text, u"--color-text-primary"), rgbaOf(background, u"--color-background-light"),
        theme::color(u"--color-background").value_or(Rgba{}), theme::scheme());
    return {toQColor(chip.text), toQColor(chip.background)};
}

} // namespace hourbloom::ui
