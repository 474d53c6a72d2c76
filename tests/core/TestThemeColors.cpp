#include "TestMain.h"
#include "common/ThemeColors.h"

#include <QSet>

using namespace hourbloom;

Q_DECLARE_METATYPE(hourbloom::Rgba)

class TestThemeColors final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFamilyHasSixVariants()
    {
        const QStringList families{QStringLiteral("primary"), QStringLiteral("red"),
                                   QStringLiteral("orange"),  QStringLiteral("yellow"),
                                   QStringLiteral("green"),   QStringLiteral("cyan"),
                                   QStringLiteral("blue"),    QStringLiteral("purple")};
        const QStringList variants{QString(),
                                   QStringLiteral("-light"),
                                   QStringLiteral("-dark"),
                                   QStringLiteral("-transparent"),
                                   QStringLiteral("-light-transparent"),
                                   QStringLiteral("-dark-transparent")};
        QSet<QString> names;
        for (const ThemeColor& entry : theme::colors()) {
            names.insert(entry.name.toString());
        }
        QCOMPARE(names.size(), qsizetype(theme::colors().size())); // no name twice
        for (const QString& family : families) {
            for (const QString& variant : variants) {
                const QString name = QStringLiteral("--color-") + family + variant;
                QVERIFY2(names.contains(name), qPrintable(name));
            }
            // Each transparent form is its opaque colour at alpha .3.
            for (const QString& base :
                 {QString(), QStringLiteral("-light"), QStringLiteral("-dark")}) {
                const QString name = QStringLiteral("--color-") + family + base;
                const auto opaque = theme::color(name);
                const auto clear = theme::color(QString(name + QStringLiteral("-transparent")));
                QVERIFY(opaque && clear);
                QCOMPARE(clear->alpha, 0.3);
                QCOMPARE((Rgba{clear->red, clear->green, clear->blue, 1.0}), *opaque);
            }
        }
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<Rgba>("expected");
        QTest::newRow("red variable")
            << QStringLiteral("var(--color-red)") << true << Rgba{0xd6, 0x48, 0x64, 1.0};
        QTest::newRow("blue dark")
            << QStringLiteral("var(--color-blue-dark)") << true << Rgba{0x20, 0x80, 0xf0, 1.0};
        QTest::newRow("secondary text, short hex")
            << QStringLiteral("var(--color-text-secondary)") << true << Rgba{0x99, 0x99, 0x99, 1.0};
        QTest::newRow("light transparent background")
            << QStringLiteral("var(--color-background-light-transparent)") << true
            << Rgba{226, 226, 226, 0.2};
        QTest::newRow("hex from a colour picker")
            << QStringLiteral("#18A05880") << true << Rgba{0x18, 0xa0, 0x58, 128 / 255.0};
        QTest::newRow("rgba from a colour picker")
            << QStringLiteral("rgba(24, 160, 88, 0.5)") << true << Rgba{24, 160, 88, 0.5};
        QTest::newRow("unknown variable") << QStringLiteral("var(--color-pink)") << false << Rgba{};
        QTest::newRow("garbage") << QStringLiteral("reddish") << false << Rgba{};
        QTest::newRow("out of range") << QStringLiteral("rgb(300, 0, 0)") << false << Rgba{};
    }
    void resolve()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(Rgba, expected);
        const auto result = theme::resolveColor(text);
        QCOMPARE(result.has_value(), valid);
        if (valid) {
            QCOMPARE(*result, expected);
        }
    }

    void lengths()
    {
        QCOMPARE(theme::resolveLengthPx(u"var(--bar-length)"), std::optional<double>(175));
        QCOMPARE(theme::resolveLengthPx(u"200px"), std::optional<double>(200));
        QCOMPARE(theme::resolveLengthPx(u"var(--color-red)"), std::nullopt);
        QCOMPARE(theme::resolveLengthPx(u"wide"), std::nullopt);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestThemeColors)
#include "TestThemeColors.moc"
