#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "RealWindowOperations.h"
#include "TestMain.h"
#include "app/LanguageSetup.h"
#include "app/QtWindowOperations.h"
#include "ui/dayplan/TimeTableEditor.h"
#include "ui/dayplan/TimeTableView.h"
#include "ui/kit/RoundButton.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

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
        texts << field->placeholderText();
    } else if (const auto* box = qobject_cast<const QComboBox*>(&widget)) {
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
            QVERIFY(window.mainLayout().openPath(path.section(u' ', 0, 0)));
            if (path.endsWith(u"editing")) { // the timetable's editor, its categories
                auto& timetable = child<ui::TimeTableView>(*shownPage(window.mainLayout()));
                QTest::mouseClick(&child<ui::RoundButton>(timetable, u"timetableEdit"_s),
                                  Qt::LeftButton);
                QVERIFY(child<ui::TimeTableEditor>(timetable).isVisible());
            }
            QStringList chinese;
            const QList<QWidget*> widgets = window.findChildren<QWidget*>();
            for (const QWidget* widget : widgets) {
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
            if (!chinese.isEmpty()) {
                QFAIL(qPrintable(path + u" shows Chinese texts:\n"_s + chinese.join(u'\n')));
            }
        }
        languages.apply(QString(language::chinese));
    }
};

HOURBLOOM_TEST_MAIN(TestLanguages, QApplication)
#include "TestLanguages.moc"
