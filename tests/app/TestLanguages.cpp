/*
 * Checks the interface in both languages, once by text and once by geometry. Each test applies a
 * language through LanguageSetup and then, where it needs a window, builds a MainWindow on a
 * ContextFixture, so the widgets are created with that language already in force. One test walks
 * the pages in English and looks for Han characters in the texts gathered from the widgets;
 * another fills the home page and measures labels, buttons, tables and timeline parts. The
 * language is application-wide state, so the tests put Chinese back when they finish.
 */
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "FixtureRecords.h"
#include "RealWindowOperations.h"
#include "TestMain.h"
#include "app/LanguageSetup.h"
#include "app/QtWindowOperations.h"
#include "core/store/SettingsStore.h"
#include "ui/dayplan/TimeBlocks.h"
#include "ui/dayplan/TimeTableEditor.h"
#include "ui/dayplan/TimeTableView.h"
#include "ui/kit/RoundButton.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>

using namespace hourbloom;
using namespace Qt::StringLiterals;

namespace {

// The interface texts a person sees or hears on a widget.
QStringList textsOf(const QWidget& widget)
{
    QStringList texts{widget.toolTip(), widget.accessibleName(), widget.accessibleDescription()};
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        texts << label->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        texts << button->text();
    } else if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        // The placeholder is the interface's own wording; what has been typed into the field is
        // not collected.
        texts << field->placeholderText();
    } else if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
        // Every entry is read, not just the current one, so a text in a closed list is found too.
        for (int i = 0; i < box->count(); ++i) {
            texts << box->itemText(i);
        }
    }
    return texts;
}

} // namespace

class TestLanguages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    // The Chinese text is itself the lookup key: translate() hands back its source text when no
    // translation is found, which is what the second half expects. QLocale() is compared as well,
    // because dates and numbers follow the default locale and not the translated texts.
    void choosingALanguage()
    {
        LanguageSetup languages;
        QCOMPARE(languages.apply(QString(language::english)), language::Language::English);
        QCOMPARE(QCoreApplication::translate("hourbloom::ui::MainLayout", "首页"), u"Home"_s);
        QCOMPARE(QLocale().language(), QLocale::English);
        QCOMPARE(languages.apply(QString(language::chinese)), language::Language::Chinese);
        QCOMPARE(QCoreApplication::translate("hourbloom::ui::MainLayout", "首页"), u"首页"_s);
        QCOMPARE(QLocale().language(), QLocale::Chinese);
    }

    // Built in English, no page shows a Chinese text of its own (the store is
    // empty, so there is no user text to see).
    void everyPageReadsEnglish()
    {
        LanguageSetup languages;
        languages.apply(QString(language::english));
        ContextFixture fixture;
        ui::MainWindow window(*fixture.context, realOperations);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRegularExpression han(QStringLiteral("\\p{Han}"));
        for (const QString& path : {u"/"_s, u"/help"_s, u"/search"_s, u"/review"_s,
                                    u"/statistics"_s, u"/settings"_s, u"/ editing"_s}) {
            // The part before the first space is the path to open, so "/ editing" opens "/" again,
            // this time with the editor. It stands last in the list because it leaves the
            // timetable in its editing state.
            QVERIFY(window.mainLayout().openPath(path.section(u' ', 0, 0)));
            if (path.endsWith(u"editing")) { // the timetable's editor, its categories
                auto& timetable = child<ui::TimeTableView>(*shownPage(window.mainLayout()));
                QTest::mouseClick(&child<ui::RoundButton>(timetable, u"timetableEdit"_s),
                                  Qt::LeftButton);
                // Without this check a click that opened nothing would let the editor's texts pass
                // unread.
                QVERIFY(child<ui::TimeTableEditor>(timetable).isVisible());
            }
            QStringList chinese;
            const QList<QWidget*> widgets = window.findChildren<QWidget*>();
            for (const QWidget* widget : widgets) {
                // Widgets that are hidden, or sit inside a hidden parent, do not count as shown on
                // this page.
                if (!widget->isVisibleTo(&window)) {
                    continue;
                }
                for (const QString& text : textsOf(*widget)) {
                    // The language list names Chinese in Chinese, on purpose.
                    if (text.contains(han) && text != u"中文") {
                        chinese << QStringLiteral("%1: %2").arg(
                            QString::fromLatin1(widget->metaObject()->className()), text);
                    }
                }
            }
            // Texts are gathered for the whole page first, so one failure names every offender on
            // it.
            if (!chinese.isEmpty()) {
                QFAIL(qPrintable(path + u" shows Chinese texts:\n"_s + chinese.join(u'\n')));
            }
        }
        languages.apply(QString(language::chinese));
    }

    // The filled home page at the sizes people use, in both languages: no
    // text of a label or a button is cut, the day's tables keep every column
    // in sight, and nothing the timeline draws covers another of its parts.
    void theHomePageFitsItsWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const QLatin1String chosen : {language::chinese, language::english}) {
            for (const QSize size : {QSize(800, 500), QSize(1000, 600), QSize(1600, 1000)}) {
                QTest::addRow("%s %dx%d", chosen.data(), size.width(), size.height())
                    << QString(chosen) << size;
            }
        }
    }
    void theHomePageFitsItsWindow()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        LanguageSetup languages;
        languages.apply(language);
        // A failed QVERIFY or QFAIL returns from the function at once, so the language is put back
        // by a guard. Being declared before the fixture and the window, it runs after both are
        // destroyed, while languages still exists.
        const auto restore =
            qScopeGuard([&languages] { languages.apply(QString(language::chinese)); });
        ContextFixture fixture;
        loadFixtureRecords(fixture);
        // The floating timer lies over the sheet on purpose; it is tested on its own.
        fixture.context->settings().set(&Settings::setPanelShown, Settings::Panel::Pomodoro, false);
        ui::MainWindow window(*fixture.context, realOperations);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A window whose minimum size exceeds the requested one stays larger and fails here, so
        // what follows is measured at exactly the size named.
        QTRY_COMPARE(window.size(), size);
        QWidget& home = *shownPage(window.mainLayout());
        QCoreApplication::processEvents();

        QStringList cut;
        for (const QWidget* widget : home.findChildren<QWidget*>()) {
            if (!widget->isVisible() || widget->width() <= 0) {
                continue;
            }
            // Scrolled partly out of sight is not cut; only what shows its whole height counts.
            const QRect seen = widget->visibleRegion().boundingRect();
            // A 30 pixel high button with 18 pixels in sight is skipped, and so is one wholly out
            // of sight, whose region is empty.
            if (seen.height() < widget->height()) {
                continue;
            }
            QString text;
            int room = widget->contentsRect().width();
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                // A wrapped label continues on the next line, and rich text would be measured with
                // its markup, so a single line's width says nothing about either.
                if (label->wordWrap() || Qt::mightBeRichText(label->text())) {
                    continue;
                }
                text = label->text();
                // A negative indent means Qt chooses it, and counts as 0 here. With 100 pixels of
                // contents, margin 2 and indent 8, 88 remain; with indent -1, 96.
                room -= 2 * label->margin() + label->indent() * (label->indent() > 0);
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                const auto* tool = qobject_cast<const QToolButton*>(widget);
                // An icon alone: its text is only a name.
                if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
                    continue;
                }
                text = button->text();
                room -= button->icon().isNull() ? 0 : button->iconSize().width();
            }
            const QString name = QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                                 widget->objectName() + u" \"" + text + u'"';
            // Full height but clipped width means the widget sticks out sideways, which is
            // reported for any widget, with text or without. Otherwise the text may exceed its
            // room by one pixel: with room 88, a width of 89 passes and 90 is cut.
            if (seen.width() < widget->width()) {
                cut << name + u" (out of its panel)";
            } else if (!text.isEmpty() &&
                       widget->fontMetrics().horizontalAdvance(text) > room + 1) {
                cut << name;
            }
        }
        if (!cut.isEmpty()) {
            QFAIL(qPrintable(u"Cut at this size:\n"_s + cut.join(u'\n')));
        }
        for (const char* table : {"todoTable", "scheduleTable"}) {
            auto& view = child<QAbstractScrollArea>(home, QString::fromLatin1(table));
            // A maximum of 0 leaves nothing to scroll to sideways.
            QVERIFY2(view.horizontalScrollBar()->maximum() == 0,
                     qPrintable(QString::fromLatin1(table) + u" hides a column"_s));
        }
        // The timeline: a part of one column never lies over a part of another.
        const QList<ui::PaintedPart> parts =
            child<ui::TimeBlocks>(home, u"timeBlocks"_s).accessibleParts();
        for (qsizetype i = 0; i < parts.size(); ++i) {
            for (qsizetype j = i + 1; j < parts.size(); ++j) {
                const QRect a = parts[i].rect;
                const QRect b = parts[j].rect;
                // Parts with the same left edge are taken as one column and may overlap. For
                // others, a part at left 0 and 50 wide ends at pixel 49 and clears one starting at
                // 50; at 60 wide it would fail if their heights meet.
                if (a.left() != b.left()) {
                    QVERIFY2(!a.intersects(b),
                             qPrintable(parts[i].name + u" covers "_s + parts[j].name));
                }
            }
        }
    }
};

HOURBLOOM_TEST_MAIN(TestLanguages, QApplication)
#include "TestLanguages.moc"
