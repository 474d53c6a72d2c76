/*
 * Checks how a stored language setting and the system's locale together settle the interface
 * language, and which locale then formats dates. The resolving rows pair a stored text with a
 * system locale, and the locales test feeds a settled language back in with a system locale.
 */
#include "TestMain.h"
#include "core/common/LanguageChoice.h"

using namespace hourbloom;
using language::Language;

class TestLanguageChoice final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolving_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QLocale>("system");
        QTest::addColumn<Language>("expected");
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
        const QLocale english(QLocale::English, QLocale::UnitedKingdom);
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("system, Chinese") << "system" << chinese << Language::Chinese;
        QTest::newRow("system, Taiwan") << "system" << taiwan << Language::Chinese;
        QTest::newRow("system, British") << "system" << english << Language::English;
        // Neither language is spoken here: a system that is not Chinese falls to English.
        QTest::newRow("system, German reads English") << "system" << german << Language::English;
        // The C locale is the exception to that fallback and gives Chinese, so it must be told
        // apart from a foreign language.
        QTest::newRow("system names no language") << "system" << QLocale::c() << Language::Chinese;
        QTest::newRow("English chosen on a Chinese system") << "en" << chinese << Language::English;
        QTest::newRow("Chinese chosen on a German system") << "zh" << german << Language::Chinese;
        QTest::newRow("unknown value follows the system") << "fr" << english << Language::English;
        QTest::newRow("empty value follows the system") << "" << chinese << Language::Chinese;
        // "EN" is not taken for "en". The Chinese system therefore decides; matching without
        // regard to case would give English.
        QTest::newRow("case matters") << "EN" << chinese << Language::Chinese;
    }
    void resolving()
    {
        QFETCH(QString, stored);
        QFETCH(QLocale, system);
        QFETCH(Language, expected);
        QCOMPARE(language::resolve(stored, system), expected);
    }

    // Dates follow the system's own region when it speaks the language.
    void locales()
    {
        const QLocale british(QLocale::English, QLocale::UnitedKingdom);
        QCOMPARE(language::localeFor(Language::English, british), british);
        // The C locale does not speak English, so it cannot be handed back as it is. The language
        // is checked and the region left open.
        QCOMPARE(language::localeFor(Language::English, QLocale::c()).language(), QLocale::English);
        QCOMPARE(language::localeFor(Language::Chinese, british),
                 QLocale(QLocale::Chinese, QLocale::China));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestLanguageChoice)
#include "TestLanguageChoice.moc"
