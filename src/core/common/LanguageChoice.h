#pragma once

#include <QLocale>
#include <QStringView>

namespace hourbloom::language {

// The languages the interface is written in; Chinese is the source text.
enum class Language
{
    Chinese,
    English,
};

// Stored values of the "language" setting.
inline constexpr QLatin1StringView followSystem{"system"};
inline constexpr QLatin1StringView chinese{"zh"};
inline constexpr QLatin1StringView english{"en"};

// The stored value when it is one of the three, else "system".
QLatin1StringView normalized(QStringView stored);

// The language to show for a setting and the system's locale. A Chinese
// system, or one that names no language at all ("C"), reads the source texts;
// any other reads English, the one translation there is.
Language resolve(QStringView stored, const QLocale& system);

// The locale dates and numbers follow in that language: the system's own when
// it speaks the language, so its regional formats stay.
QLocale localeFor(Language language, const QLocale& system);

} // namespace hourbloom::language
