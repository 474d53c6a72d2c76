/*
 * Resolves the stored choice against the system locale, sets the default locale and installs or
 * removes the English catalogue. m_installed keeps apply and the destructor in step about what the
 * application holds.
 */
#include "app/LanguageSetup.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcLanguage, "hourbloom.language")

LanguageSetup::~LanguageSetup()
{
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_catalogue);
    }
}

language::Language LanguageSetup::apply(const QString& stored)
{
    const QLocale system = QLocale::system();
    const language::Language chosen = language::resolve(stored, system);
    QLocale::setDefault(language::localeFor(chosen, system));
    // Removed first, so a change to Chinese shows the source texts and repeated English installs
    // no second time.
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_catalogue);
        m_installed = false;
    }
    if (chosen == language::Language::English) {
        // Loaded once, then reused.
        if (m_catalogue.isEmpty() && !m_catalogue.load(QStringLiteral(":/i18n/hourbloom_en.qm"))) {
            qCWarning(lcLanguage) << "The English catalogue is missing; the texts stay Chinese";
            return language::Language::Chinese;
        }
        m_installed = QCoreApplication::installTranslator(&m_catalogue);
    }
    return chosen;
}

} // namespace hourbloom
