/*
 * Works the click statistics page and the settings page against the stores of a context. Tests
 * type and click on child widgets found by object name and then read the store, and several also
 * change the store and expect the widget to follow. Apart from the colour dialog, nothing lets
 * events run between an action and its check, so both directions have to update at once. Each test
 * makes its own fixture, so a changed setting does not carry over to the next.
 */
#include "ContextFixture.h"
#include "FindChild.h"
#include "TestMain.h"
#include "core/review/StatisticsStore.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"
#include "ui/kit/KitSwitch.h"
#include "ui/kit/RoundButton.h"
#include "ui/review/StatisticView.h"
#include "ui/settings/SettingView.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

using namespace hourbloom;
using namespace hourbloom::ui;

// A settings flag's getter and setter, for tables of cases.
using ReadFlag = bool (hourbloom::Settings::*)() const;
using WriteFlag = void (hourbloom::Settings::*)(bool);
// Test data columns store their values as metatypes. These declarations let pointers to member
// functions be used as columns.
Q_DECLARE_METATYPE(ReadFlag)
Q_DECLARE_METATYPE(WriteFlag)

class TestPages final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theClickLog()
    {
        ContextFixture f;
        StatisticsStore& log = f.context->statistics();
        StatisticView page(log);
        QTableWidget& table = child<QTableWidget>(page, QStringLiteral("clickTable"));
        QCOMPARE(table.horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
        QCOMPARE(table.horizontalHeaderItem(1)->text(), QStringLiteral("操作名称"));
        QCOMPARE(table.horizontalHeaderItem(2)->text(), QStringLiteral("点击时间"));
        // An empty log still has one row, a notice saying there are no click records, stretched
        // across all three columns.
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("暂无点击记录"));
        QCOMPARE(table.columnSpan(0, 0), 3);

        log.recordClick(QStringLiteral("Work"));
        f.clock->advanceMs(60'000);
        log.recordClick(QStringLiteral("Squash"));
        QCOMPARE(table.rowCount(), 2);
        // The notice's span has to be undone: with cell (0, 0) still three columns wide, the first
        // record's name and time would be covered.
        QCOMPARE(table.columnSpan(0, 0), 1);
        // Records are listed oldest first and numbered from 1, so the second click, in row 1,
        // shows "2".
        QCOMPARE(table.item(1, 0)->text(), QStringLiteral("2"));
        QCOMPARE(table.item(1, 1)->text(), QStringLiteral("Squash"));
        QVERIFY(!table.item(1, 2)->text().isEmpty());

        // This also demands the message: QTest fails the test if it has not been logged by the
        // time the test ends.
        QTest::ignoreMessage(QtInfoMsg, "click");
        QTest::mouseClick(&child<QPushButton>(page, QStringLiteral("deleteClicks")),
                          Qt::LeftButton);
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("暂无点击记录"));
        // Numbering starts over after deletion, so this third click of the test is shown as 1. It
        // also shows that the notice gives way to a record a second time.
        log.recordClick(QStringLiteral("Break"));
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("1"));
    }

    void theSettingsPageEditsTheLiveSettings()
    {
        ContextFixture f;
        SettingsStore& settings = f.context->settings();
        SettingView page(settings);

        QCOMPARE(child<QLineEdit>(page, QStringLiteral("workDuration")).text(),
                 QStringLiteral("25"));
        // Each keystroke is stored, not only the finished entry. Typing 2 gives 2, Backspace
        // empties the field and gives null, and typing 45 gives 4 and then 45. The test fails if
        // one of these four messages is missing.
        QTest::ignoreMessage(QtInfoMsg, "workDuration 更新为: 2");
        QTest::ignoreMessage(QtInfoMsg, "workDuration 更新为: null");
        QTest::ignoreMessage(QtInfoMsg, "workDuration 更新为: 4");
        QTest::ignoreMessage(QtInfoMsg, "workDuration 更新为: 45");
        // With the text selected, the first key replaces the default 25 instead of being added to
        // it.
        child<QLineEdit>(page, QStringLiteral("workDuration")).selectAll();
        QTest::keyClicks(&child<QLineEdit>(page, QStringLiteral("workDuration")),
                         QStringLiteral("2"));
        QTest::keyClick(&child<QLineEdit>(page, QStringLiteral("workDuration")), Qt::Key_Backspace);
        QCOMPARE(settings.settings().workDuration(), std::nullopt); // emptied: no number
        QTest::keyClicks(&child<QLineEdit>(page, QStringLiteral("workDuration")),
                         QStringLiteral("45"));
        QCOMPARE(settings.settings().workDuration(), std::optional<double>(45));
        // Out of range is not accepted by the field.
        QTest::keyClicks(&child<QLineEdit>(page, QStringLiteral("workDuration")),
                         QStringLiteral("9"));
        // The extra key would have made 459, so the 45 from before must still be stored.
        QCOMPARE(settings.settings().workDuration(), std::optional<double>(45));

        // Only 2, 5, 15 and 30 are offered for the break.
        QComboBox& breaks = child<QComboBox>(page, QStringLiteral("breakDuration"));
        QStringList offered;
        for (int i = 0; i < breaks.count(); ++i) {
            offered.append(breaks.itemText(i));
        }
        QCOMPARE(offered, (QStringList{QStringLiteral("2"), QStringLiteral("5"),
                                       QStringLiteral("15"), QStringLiteral("30")}));
        breaks.setCurrentIndex(2);
        // activated is emitted for a user's choice and not by setCurrentIndex(), so the test emits
        // it by hand. Index 2 is the entry 15.
        Q_EMIT breaks.activated(2);
        QCOMPARE(settings.settings().breakDuration(), std::optional<double>(15));
        QVERIFY(child<QLabel>(page, QStringLiteral("debugInfo"))
                    .text()
                    .contains(QStringLiteral("15 分钟")));

        QTest::mouseClick(&child<QPushButton>(page, QStringLiteral("resetDurations")),
                          Qt::LeftButton);
        // The reset takes both durations back, 45 to 25 and 15 to 5, and the fields and the
        // summary label have to follow.
        QCOMPARE(child<QLineEdit>(page, QStringLiteral("workDuration")).text(),
                 QStringLiteral("25"));
        QCOMPARE(breaks.currentText(), QStringLiteral("5"));
        QVERIFY(child<QLabel>(page, QStringLiteral("debugInfo"))
                    .text()
                    .contains(QStringLiteral("<b>当前工作时长:</b> 25 分钟")));
        // The label's text is HTML, so the quotes of the JSON are expected in escaped form. The
        // keys are in alphabetical order.
        QVERIFY(child<QLabel>(page, QStringLiteral("debugInfo"))
                    .text()
                    .contains(QStringLiteral(
                        "{\n  &quot;breakDuration&quot;: 5,\n  &quot;workDuration&quot;: 25\n}")));
    }

    // The reminders are on unless turned off, each by its switch.
    void remindersCanBeTurnedOff_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ReadFlag>("read");
        QTest::addColumn<WriteFlag>("write");
        // The casts give each member pointer exactly the column's type, which QTest checks when a
        // row is filled.
        QTest::newRow("desktop notifications")
            << QStringLiteral("desktopNotices") << ReadFlag(&Settings::desktopNotifications)
            << WriteFlag(&Settings::setDesktopNotifications);
        QTest::newRow("the offer to tick")
            << QStringLiteral("tickOffer") << ReadFlag(&Settings::tickOffer)
            << WriteFlag(&Settings::setTickOffer);
    }
    void remindersCanBeTurnedOff()
    {
        QFETCH(QString, name);
        QFETCH(ReadFlag, read);
        QFETCH(WriteFlag, write);
        ContextFixture f;
        SettingsStore& settings = f.context->settings();
        SettingView page(settings);
        page.show();
        auto& on = child<QAbstractButton>(page, name);
        QVERIFY(on.isChecked());
        QTest::mouseClick(&on, Qt::LeftButton);
        // The outer parentheses around the member access are needed, because a call binds more
        // tightly than .* does.
        QVERIFY(!(settings.settings().*read)());
        // The other direction: the flag is set in the store, past the page, and the switch must
        // turn itself on again.
        settings.set(write, true);
        QVERIFY(on.isChecked());
    }

    // The minutes away before a return asks: typed, stored, and shown when
    // stored elsewhere; a stored value out of range or of another kind reads
    // as the default.
    void awayMinutesAreSet()
    {
        ContextFixture f;
        SettingsStore& settings = f.context->settings();
        SettingView page(settings);
        auto& minutes = child<QSpinBox>(page, QStringLiteral("awayMinutes"));
        // Nothing has been stored by the test yet, so this is the default that the unusable values
        // further down fall back to.
        QCOMPARE(minutes.value(), 5);
        QVERIFY(!minutes.accessibleName().isEmpty());
        minutes.setFocus();
        minutes.selectAll();
        QTest::keyClicks(&minutes, QStringLiteral("12"));
        QCOMPARE(settings.settings().awayMinutes(), 12);
        // An arrow step is stored just like typed digits: one down from 12 is 11.
        QTest::keyClick(&minutes, Qt::Key_Down);
        QCOMPARE(settings.settings().awayMinutes(), 11);
        // Zero is a value of its own and must be shown as 0, not taken for a missing setting that
        // reads as 5.
        settings.set(&Settings::setAwayMinutes, qint64(0));
        QCOMPARE(minutes.value(), 0);
        // A fraction loses its decimals, so 2.5 reads as 2 and not as the default.
        QCOMPARE(Settings(QJsonObject{{QStringLiteral("awayMinutes"), 2.5}}).awayMinutes(), 2);
        // A number in a string is not converted: "7" reads as the default 5.
        QCOMPARE(Settings(QJsonObject{{QStringLiteral("awayMinutes"), QStringLiteral("7")}})
                     .awayMinutes(),
                 5);
        // Values outside the range are not pulled to the nearest limit: 99999 and, below, -3 both
        // read as 5.
        QCOMPARE(Settings(QJsonObject{{QStringLiteral("awayMinutes"), 99999}}).awayMinutes(), 5);
        QCOMPARE(Settings(QJsonObject{{QStringLiteral("awayMinutes"), -3}}).awayMinutes(), 5);
    }

    void languageAndSchemeChoices()
    {
        ContextFixture f;
        // A value this build does not know shows as following the system.
        QVERIFY(f.context->store()
                    .set(StorageKeys::GLOBAL_SETTINGS, QStringLiteral(R"({"language":"tlh"})"))
                    .ok());
        // Fetched only after the unknown language has been written to the store, so the page is
        // built on that value.
        SettingsStore& settings = f.context->settings();
        SettingView page(settings);
        QComboBox& languages = child<QComboBox>(page, QStringLiteral("language"));
        QCOMPARE(languages.currentData().toString(), QStringLiteral("system"));
        languages.setCurrentIndex(2);
        Q_EMIT languages.activated(2);
        QCOMPARE(settings.settings().language(), QStringLiteral("en"));
        languages.setCurrentIndex(0);
        Q_EMIT languages.activated(0);
        // The raw record is read here because an unknown language is also shown as "system". The
        // word itself has to be stored, in place of the "en" chosen before.
        QCOMPARE(settings.record().value(QStringLiteral("language")).toString(),
                 QStringLiteral("system"));

        QComboBox& schemes = child<QComboBox>(page, QStringLiteral("scheme"));
        QCOMPARE(schemes.currentData().toString(), QStringLiteral("system"));
        schemes.setCurrentIndex(2);
        Q_EMIT schemes.activated(2);
        QCOMPARE(settings.settings().theme(), QStringLiteral("dark"));
    }

    void styleEdits()
    {
        ContextFixture f;
        SettingsStore& settings = f.context->settings();
        SettingView page(settings);
        child<QLineEdit>(page, QStringLiteral("barLength")).selectAll();
        QTest::keyClicks(&child<QLineEdit>(page, QStringLiteral("barLength")),
                         QStringLiteral("200px"));
        QCOMPARE(settings.settings().barLength(), QStringLiteral("200px"));
        // The colour is picked in the dialog the swatch opens.
        QTimer::singleShot(0, this, [] {
            auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            picker->setCurrentColor(QColor(24, 160, 88, 128));
            picker->accept();
        });
        QTest::mouseClick(&child<QPushButton>(page, QStringLiteral("redBarColor")), Qt::LeftButton);
        // The alpha is written as a fraction with three decimals: 128 / 255 is 0.50196, which
        // gives 0.502.
        QCOMPARE(settings.settings().redBarColor(), QStringLiteral("rgba(24, 160, 88, 0.502)"));
        QTest::mouseClick(&child<QPushButton>(page, QStringLiteral("resetStyle")), Qt::LeftButton);
        // The defaults are references to style variables, not fixed values, so the reset has to
        // bring back the var(...) text itself, in the store and in the field.
        QCOMPARE(settings.settings().barLength(), QStringLiteral("var(--bar-length)"));
        QCOMPARE(settings.settings().redBarColor(), QStringLiteral("var(--color-red)"));
        QCOMPARE(child<QLineEdit>(page, QStringLiteral("barLength")).text(),
                 QStringLiteral("var(--bar-length)"));
    }
};

HOURBLOOM_TEST_MAIN(TestPages, QApplication)
#include "TestPages.moc"
