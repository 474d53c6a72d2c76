/*
 * Maps the stored language setting and the system's locale to an interface language, and that
 * language to a locale for formats.
 */
#include "core/common/LanguageChoice.h"

namespace hourbloom::language {

// Returns the matching constant and not the argument, so the result outlives the stored text.
QLatin1StringView normalized(QStringView stored)
{
    for (const QLatin1StringView known : {followSystem, chinese, english}) {
        if (stored == known) {
            return known;
        }
    }
    return followSystem;
}

Language resolve(QStringView stored, const QLocale& system)
{
    const QLatin1StringView choice = normalized(stored);
    if (choice == chinese) {
        return Language::Chinese;
    }
    if (choice == english) {
        return Language::English;
    }
    // Reached only when following the system: de_DE gives English, zh_TW gives Chinese.
    const QLocale::Language spoken = system.language();
    return spoken == QLocale::Chinese || spoken == QLocale::C || spoken == QLocale::AnyLanguage
               ? Language::Chinese
               : Language::English;
}

QLocale localeFor(Language language, const QLocale& system)
{
    const QLocale::Language wanted =
        language == Language::Chinese ? QLocale::Chinese : QLocale::English;
    // A British system showing English keeps its own formats, while a German one gets those of the
    // United States.
    if (system.language() == wanted) {
        return system;
    }
    return language == Language::Chinese ? QLocale(QLocale::Chinese, QLocale::China)
                                         : QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace hourbloom::language
