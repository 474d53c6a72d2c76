/*
 * Checks the theme's colour tables, the parsing of colours and lengths, the choice between light
 * and dark, and the functions that adapt colours to a dark page. The dark tests take colours from
 * the dark table, lay a tint over the page where needed, and hold the contrast ratio or hue of the
 * result against a limit. The current scheme is shared state: calls that name no scheme read it,
 * and expected values such as those in resolve_data() are the light ones. A test that switches the
 * scheme therefore has to put light back before it can fail.
 */
#include "TestMain.h"
#include "core/common/SchemeChoice.h"
#include "core/common/ThemeColors.h"
#include "core/today/RecordStrip.h"

#include <QSet>
#include <algorithm>

using namespace hourbloom;

// Lets Rgba travel in a QVariant, which the data columns and QFETCH rely on. It has to stand
// outside any namespace and before the first use of addColumn<Rgba>.
Q_DECLARE_METATYPE(hourbloom::Rgba)

class TestThemeColors final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Eight families in six variants make 48 names that the table must contain; it may hold others
    // besides.
    void everyFamilyHasSixVariants()
    {
        const QStringList families{QStringLiteral("primary"), QStringLiteral("red"),
                                   QStringLiteral("orange"),  QStringLiteral("yellow"),
                                   QStringLiteral("green"),   QStringLiteral("cyan"),
                                   QStringLiteral("blue"),    QStringLiteral("purple")};
        // The empty variant stands for the bare family name, such as "--color-red".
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
                // Both lookups return optionals, so they are checked before being dereferenced
                // below.
                QVERIFY(opaque && clear);
                QCOMPARE(clear->alpha, 0.3);
                // Comparing with alpha 1.0 also proves that the base form is opaque. For red,
                // 0xd6, 0x48, 0x64 at alpha 1.0 must go with the same three channels at 0.3.
                QCOMPARE((Rgba{clear->red, clear->green, clear->blue, 1.0}), *opaque);
            }
        }
    }

    // The dark scheme names every colour the light one does, and the views
    // read whichever scheme was chosen.
    void theDarkSchemeCoversEveryName()
    {
        const auto light = theme::colors(theme::Scheme::Light);
        const auto dark = theme::colors(theme::Scheme::Dark);
        // The sizes are compared first, because the loop indexes both tables with the light one's
        // length.
        QCOMPARE(dark.size(), light.size());
        for (std::size_t i = 0; i < light.size(); ++i) {
            // The order must match as well as the names, so an index found in one table is valid
            // in the other.
            QCOMPARE(dark[i].name, light[i].name);
        }
        // Light must be the current scheme at the start; an earlier test that left dark behind
        // would show here.
        QCOMPARE(theme::scheme(), theme::Scheme::Light);
        theme::setScheme(theme::Scheme::Dark);
        // The dark values are copied out and light is restored before anything is compared. A
        // failing QCOMPARE returns from the function at once, and would otherwise leave the dark
        // scheme on for the tests that follow.
        const auto darkBackground = theme::color(u"--color-background");
        const Rgba darkText = theme::kit().text;
        theme::setScheme(theme::Scheme::Light);
        // Expects the background to be the fifth entry from the end of the table. Adding or
        // removing names behind it means changing this offset.
        QCOMPARE(darkBackground, theme::colors(theme::Scheme::Dark)[light.size() - 5].rgba);
        QCOMPARE(darkText, theme::kit(theme::Scheme::Dark).text);
        // Light is current again by now, so this shows that the lookup follows the switch and that
        // the two backgrounds differ.
        QVERIFY(theme::color(u"--color-background") != darkBackground);
    }

    // In the dark every text colour reads at 4.5:1 or better on every
    // background it is drawn on.
    void darkTextHasContrast_data()
    {
        QTest::addColumn<Rgba>("text");
        QTest::addColumn<Rgba>("background");
        // Searches the dark table directly, since theme::color() would answer from the current
        // scheme, which is light here. A name that is not found gives a default Rgba, so the
        // spelling must match the table exactly.
        const auto named = [](QStringView name) {
            for (const ThemeColor& entry : theme::colors(theme::Scheme::Dark)) {
                if (entry.name == name) {
                    return entry.rgba;
                }
            }
            return Rgba{};
        };
        const theme::KitColors& kit = theme::kit(theme::Scheme::Dark);
        const QList<std::pair<const char*, Rgba>> texts{
            {"text-primary", named(u"--color-text-primary")},
            {"text-secondary", named(u"--color-text-secondary")},
            {"kit text", kit.text},
        };
        const QList<std::pair<const char*, Rgba>> backgrounds{
            {"background", named(u"--color-background")},
            {"background-light", named(u"--color-background-light")},
            {"background-light-light", named(u"--color-background-light-light")},
            {"page", kit.pageBackground},
        };
        // Each of the three texts is paired with each of the four backgrounds, which gives 12 rows
        // with names such as "kit text on page".
        for (const auto& [textName, text] : texts) {
            for (const auto& [backgroundName, background] : backgrounds) {
                QTest::addRow("%s on %s", textName, backgroundName) << text << background;
            }
        }
        // These two texts are checked against their own backgrounds alone, not against the page
        // colours above.
        QTest::newRow("picker highlight") << kit.pickerHighlightText << kit.pickerHighlight;
        QTest::newRow("hint bubble")
            << kit.hintBubbleText
            << Rgba{kit.hintBubble.red, kit.hintBubble.green, kit.hintBubble.blue, 1.0};
        // A pill: its colour on its light tint.
        for (const char* family :
             {"primary", "red", "orange", "yellow", "green", "cyan", "blue", "purple"}) {
            const QString base = QStringLiteral("--color-") + QLatin1String(family);
            QTest::addRow("%s on its light tint", family)
                << named(base) << named(QString(base + QStringLiteral("-light")));
        }
    }
    // A marked row in the dark is a warm gold, as in the light, not an olive:
    // its hue stays nearer orange (30) than yellow-green (60).
    void darkMarkedRowsAreWarm_data()
    {
        QTest::addColumn<QString>("tint");
        // The tints are passed by name and looked up in the dark table by the test itself.
        QTest::newRow("the sheet's selected row") << "--color-yellow-light";
        QTest::newRow("the today lists' selected row") << "--color-yellow-transparent";
    }
    void darkMarkedRowsAreWarm()
    {
        QFETCH(QString, tint);
        Rgba mark;
        Rgba page;
        // One pass finds both colours. The order of the entries in the table does not matter.
        for (const ThemeColor& entry : theme::colors(theme::Scheme::Dark)) {
            if (entry.name == tint) {
                mark = entry.rgba;
            } else if (entry.name == u"--color-background") {
                page = entry.rgba;
            }
        }
        // The hue is judged on what is seen: a see-through tint takes on part of the page colour
        // beneath it.
        const Rgba shown = theme::laidOver(mark, page);
        const int high = std::max({shown.red, shown.green, shown.blue});
        const int low = std::min({shown.red, shown.green, shown.blue});
        // The hue formula below holds only while red is the strongest channel, so this has to be
        // checked first.
        QCOMPARE(high, shown.red);
        // Rules out a grey, which has no hue and would make the division below one by zero.
        QVERIFY(high > low);
        // Hue in degrees, in floating point because of the 60.0. Channels of 200, 150 and 50 give
        // 60 * 100 / 150 = 40, which passes; with green at 180 it is 52, which does not.
        const double hue = 60.0 * (shown.green - shown.blue) / (high - low);
        QVERIFY2(hue < 48.0, qPrintable(QString::number(hue)));
    }

    // An empty box's outline shows on every background of the dark rows.
    void darkBoxOutlinesShow_data()
    {
        QTest::addColumn<QString>("background");
        QTest::newRow("row") << "--color-background";
        QTest::newRow("alternate row") << "--color-background-light";
        QTest::newRow("page") << "--color-background-light-light";
    }
    void darkBoxOutlinesShow()
    {
        QFETCH(QString, background);
        Rgba paper;
        for (const ThemeColor& entry : theme::colors(theme::Scheme::Dark)) {
            if (entry.name == background) {
                paper = entry.rgba;
            }
        }
        const double ratio =
            theme::contrastRatio(theme::kit(theme::Scheme::Dark).boxOutline, paper);
        // An outline needs less contrast than text: 3:1 here, against 4.5:1 in the text tests.
        QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
    }

    // The task strip's values keep their colours where they read, and are
    // lifted on the dark tile until they do.
    void stripValuesReadInTheDark_data()
    {
        QTest::addColumn<Rgba>("ink");
        // Covers the values 1 to 10 for reward and for energy, 20 rows in all; the two
        // interruption greys follow as fixed colours.
        for (qint64 value = 1; value <= 10; ++value) {
            QTest::addRow("reward %lld", value) << recordstrip::rewardColor(value);
            QTest::addRow("energy %lld", value) << recordstrip::energyColor(value);
        }
        QTest::newRow("internal interruption") << Rgba{0x66, 0x66, 0x66, 1.0};
        QTest::newRow("external interruption") << Rgba{0x99, 0x99, 0x99, 1.0};
    }
    void stripValuesReadInTheDark()
    {
        QFETCH(Rgba, ink);
        Rgba tint;
        Rgba page;
        for (const ThemeColor& entry : theme::colors(theme::Scheme::Dark)) {
            if (entry.name == u"--color-blue-light-transparent") {
                tint = entry.rgba;
            } else if (entry.name == u"--color-background") {
                page = entry.rgba;
            }
        }
        // The tile's colour is see-through, so it is laid over the page first, and the ink is
        // measured against the result.
        const Rgba tile = theme::laidOver(tint, page);
        const Rgba shown = theme::readableInk(ink, tile, 4.5);
        QVERIFY2(theme::contrastRatio(shown, tile) >= 4.5,
                 qPrintable(QString::number(theme::contrastRatio(shown, tile))));
        // Ink that already reads must come back unchanged. One at 5:1 is returned as it was, while
        // one at 3:1 has to be lifted to at least 4.5:1.
        if (theme::contrastRatio(ink, tile) >= 4.5) {
            QCOMPARE(shown, ink);
        }
    }

    // Takes its rows from darkTextHasContrast_data() further up. Nothing is laid over a page here,
    // so a row has to bring its colours as they appear on screen.
    void darkTextHasContrast()
    {
        QFETCH(Rgba, text);
        QFETCH(Rgba, background);
        const double ratio = theme::contrastRatio(text, background);
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    }

    // Tags keep the colours they were stored with; in the dark they still read.
    void tagChipsReadInTheDark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        // The six tags every new store starts with, and a pale one made by hand.
        QTest::newRow("Urgent") << "#de576d"
                                << "rgba(245, 210, 217, 0.4)";
        QTest::newRow("Important") << "#fcb040"
                                   << "rgba(252, 234, 206, 0.5)";
        QTest::newRow("Work") << "#2080f0"
                              << "rgba(206, 227, 252, 0.5)";
        QTest::newRow("Study") << "#36ad6a"
                               << "rgba(204, 234, 218, 0.5)";
        QTest::newRow("Personal") << "#8040f0"
                                  << "rgba(232, 206, 252, 0.4)";
        QTest::newRow("Idea") << "#fbc02d"
                              << "rgba(255, 249, 196, 0.6)";
        // Uses the theme's own constants, so a change to the colours of a new tag is tested
        // without touching this row.
        QTest::newRow("new tag") << QString::fromLatin1(theme::newTagColor)
                                 << QString::fromLatin1(theme::newTagBackground);
        QTest::newRow("white on black") << "#fff"
                                        << "#000";
        // Dark ink on a pale pill reads, but the pill would glare on the page.
        QTest::newRow("论文, dark on pale") << "#333"
                                            << "#eee";
    }
    void tagChipsReadInTheDark()
    {
        QFETCH(QString, text);
        QFETCH(QString, background);
        // Dereferenced unchecked, so each row must hold colours that resolveColor() can parse.
        const Rgba ink = *theme::resolveColor(text);
        const Rgba paper = *theme::resolveColor(background);
        // A fixed dark page, independent of the table, so the chip limits below do not move when
        // the theme's background does.
        const Rgba page = *theme::resolveColor(u"#1e1f22");
        const theme::ChipColors dark = theme::readableChip(ink, paper, page, theme::Scheme::Dark);
        QVERIFY(theme::contrastRatio(dark.text, dark.background) >= 4.5);
        // The stored backgrounds may be see-through, but the dark pill must come back opaque, so
        // its contrast holds whatever lies beneath it.
        QCOMPARE(dark.background.alpha, 1.0);
        // No pill is a bright patch on the dark page.
        QVERIFY2(theme::contrastRatio(dark.background, page) < 3.0,
                 qPrintable(QString::number(theme::contrastRatio(dark.background, page))));
        // The light scheme hands both colours back untouched, alpha included, even where their
        // contrast is low.
        const theme::ChipColors light = theme::readableChip(ink, paper, page, theme::Scheme::Light);
        QCOMPARE(light.text, ink);
        QCOMPARE(light.background, paper);
    }

    void contrastRatios()
    {
        // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance. White on black
        // gives 1.05 / 0.05 = 21, the highest value there is, and equal colours give 1. The darker
        // colour comes first here, and the result is still 21 rather than its inverse.
        QCOMPARE(theme::contrastRatio({0, 0, 0, 1}, {255, 255, 255, 1}), 21.0);
        QCOMPARE(theme::contrastRatio({255, 255, 255, 1}, {255, 255, 255, 1}), 1.0);
        // #999 on white, the light scheme's secondary text: about 2.85.
        QVERIFY(qAbs(theme::contrastRatio({0x99, 0x99, 0x99, 1}, {255, 255, 255, 1}) - 2.85) <
                0.01);
    }

    void choosingTheScheme_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("portal"); // -1: no answer
        QTest::addColumn<bool>("dark");
        // A stored "dark" or "light" wins over the desktop, and any other text follows it. Of the
        // desktop's answers, 1 means dark and 2 means light; 0, 7 and no answer at all end in
        // light.
        QTest::newRow("system, prefers dark") << "system" << 1 << true;
        QTest::newRow("system, prefers light") << "system" << 2 << false;
        QTest::newRow("system, no preference") << "system" << 0 << false;
        QTest::newRow("system, no portal") << "system" << -1 << false;
        QTest::newRow("dark over a light desktop") << "dark" << 2 << true;
        QTest::newRow("light over a dark desktop") << "light" << 1 << false;
        QTest::newRow("unknown follows the desktop") << "sepia" << 1 << true;
        QTest::newRow("unknown portal value") << "system" << 7 << false;
    }
    void choosingTheScheme()
    {
        QFETCH(QString, stored);
        QFETCH(int, portal);
        QFETCH(bool, dark);
        // The -1 is turned into an empty optional before the cast, because uint(-1) would become a
        // huge number and pass for a real answer.
        const auto answer = theme::prefersDarkFromPortal(
            portal < 0 ? std::nullopt : std::optional<uint>(uint(portal)));
        QCOMPARE(theme::resolveScheme(stored, answer) == theme::Scheme::Dark, dark);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<Rgba>("expected");
        // The var() rows expect values of the light scheme, so light must be current when they
        // run.
        QTest::newRow("red variable")
            << QStringLiteral("var(--color-red)") << true << Rgba{0xd6, 0x48, 0x64, 1.0};
        QTest::newRow("blue dark")
            << QStringLiteral("var(--color-blue-dark)") << true << Rgba{0x20, 0x80, 0xf0, 1.0};
        QTest::newRow("secondary text, short hex")
            << QStringLiteral("var(--color-text-secondary)") << true << Rgba{0x99, 0x99, 0x99, 1.0};
        QTest::newRow("light transparent background")
            << QStringLiteral("var(--color-background-light-transparent)") << true
            << Rgba{226, 226, 226, 0.2};
        // In eight-digit hex the last pair is the alpha: 0x80 is 128, and 128 / 255 is about
        // 0.502, not exactly one half.
        QTest::newRow("hex from a colour picker")
            << QStringLiteral("#18A05880") << true << Rgba{0x18, 0xa0, 0x58, 128 / 255.0};
        QTest::newRow("rgba from a colour picker")
            << QStringLiteral("rgba(24, 160, 88, 0.5)") << true << Rgba{24, 160, 88, 0.5};
        // The rows that must fail carry a default Rgba to fill the column; the test does not
        // compare it.
        QTest::newRow("unknown variable") << QStringLiteral("var(--color-pink)") << false << Rgba{};
        QTest::newRow("garbage") << QStringLiteral("reddish") << false << Rgba{};
        // A channel above 255 makes the whole text invalid; it is not clamped to 255.
        QTest::newRow("out of range") << QStringLiteral("rgb(300, 0, 0)") << false << Rgba{};
    }
    void resolve()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(Rgba, expected);
        const auto result = theme::resolveColor(text);
        // Compared first, since a mismatch ends the test here and the dereference below is reached
        // with a value present.
        QCOMPARE(result.has_value(), valid);
        if (valid) {
            QCOMPARE(*result, expected);
        }
    }

    void lengths()
    {
        // A length variable resolves to its number of pixels, just as a plain "200px" does.
        QCOMPARE(theme::resolveLengthPx(u"var(--bar-length)"), std::optional<double>(175));
        QCOMPARE(theme::resolveLengthPx(u"200px"), std::optional<double>(200));
        // A known variable that holds a colour is not a length, so it gives no result, like the
        // plain word below.
        QCOMPARE(theme::resolveLengthPx(u"var(--color-red)"), std::nullopt);
        QCOMPARE(theme::resolveLengthPx(u"wide"), std::nullopt);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestThemeColors)
#include "TestThemeColors.moc"
