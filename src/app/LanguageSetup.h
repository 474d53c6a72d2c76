#pragma once

#include "core/common/LanguageChoice.h"

#include <QStringView>
#include <QTranslator>

namespace hourbloom {

// Puts the interface in the chosen language: its translation catalogue and
// the locale that dates and numbers follow. Chinese texts are the source and
// need no catalogue.
class LanguageSetup final
{
public:
    LanguageSetup() = default;
    ~LanguageSetup();
    LanguageSetup(const LanguageSetup&) = delete;
    LanguageSetup& operator=(const LanguageSetup&) = delete;

    // The stored choice ("system", "zh" or "en"); applies it and says which
    // language that was. Can be called again: the last call holds.
    language::Language apply(const QString& stored);

private:
    QTranslator m_catalogue;
    bool m_installed = false;
};

} // namespace hourbloom
