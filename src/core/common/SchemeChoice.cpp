/*
 * Picks the light or dark scheme from the stored setting, which wins when it names one, and
 * otherwise from the desktop's preference.
 */
#include "core/common/SchemeChoice.h"

namespace hourbloom::theme {

QLatin1StringView normalizedChoice(QStringView stored)
{
    for (const QLatin1StringView known : {followSystem, lightChoice, darkChoice}) {
        if (stored == known) {
            return known;
        }
    }
    return followSystem;
}

Scheme resolveScheme(QStringView stored, std::optional<bool> desktopPrefersDark)
{
    const QLatin1StringView choice = normalizedChoice(stored);
    if (choice == lightChoice) {
        return Scheme::Light;
    }
    if (choice == darkChoice) {
        return Scheme::Dark;
    }
    return desktopPrefersDark.value_or(false) ? Scheme::Dark : Scheme::Light;
}

std::optional<bool> prefersDarkFromPortal(std::optional<uint> colorScheme)
{
    // An empty optional equals no number, so a portal that gave no value ends as no preference,
    // just like 0 or an unknown value.
    if (colorScheme == 1u) {
        return true;
    }
    if (colorScheme == 2u) {
        return false;
    }
    return std::nullopt;
}

} // namespace hourbloom::theme
