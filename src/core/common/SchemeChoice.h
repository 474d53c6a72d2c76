#pragma once

#include "core/common/ThemeColors.h"

#include <QStringView>
#include <optional>

namespace hourbloom::theme {

// Stored values of the "theme" setting.
inline constexpr QLatin1StringView followSystem{"system"};
inline constexpr QLatin1StringView lightChoice{"light"};
inline constexpr QLatin1StringView darkChoice{"dark"};

// The stored value when it is one of the three, else "system".
QLatin1StringView normalizedChoice(QStringView stored);

// The scheme for a setting and what the desktop prefers (nothing when it does
// not say): following the system means light unless the desktop asks for dark.
Scheme resolveScheme(QStringView stored, std::optional<bool> desktopPrefersDark);

// The freedesktop appearance portal's "color-scheme": 0 no preference,
// 1 prefer dark, 2 prefer light.
std::optional<bool> prefersDarkFromPortal(std::optional<uint> colorScheme);

} // namespace hourbloom::theme
