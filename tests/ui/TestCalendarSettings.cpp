// The settings' calendar card, driven as a person would: adding with a bad
// and a good address, switching a calendar off, refreshing, removing.
#include "ContextFixture.h"
#include "TestMain.h"
#include "core/calendar/CalendarStore.h"
#include "core/store/SettingsStore.h"
#include "ui/settings/CalendarSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace hourbloom;

// Drives the settings card with keys and clicks and checks each step in the stores behind it. The
// card writes subscriptions to CalendarStore and the plan's path to the settings, and shows
// refusals from both forms in one error label. The steps share a single card and build on each
// other: the calendar added early on is the one that is coloured, switched off, failed and
// removed.
class TestCalendarSettings final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calendarsAreKeptFromTheCard()
    {
        ContextFixture f;
        CalendarStore& calendars = f.context->calendars();
        ui::CalendarSettings card(calendars, f.context->settings());
        card.show();
        // Listening from before the first address is typed, so the totals cover the whole test.
        // Adding makes one request and the refresh button a second; the refused address, the
        // colour and the switch must make none.
        QSignalSpy refreshes(&calendars, &CalendarStore::refreshRequested);
        auto* source = card.findChild<QLineEdit*>(QStringLiteral("calendarSource"));
        auto* name = card.findChild<QLineEdit*>(QStringLiteral("calendarName"));
        auto* error = card.findChild<QLabel*>(QStringLiteral("calendarError"));
        auto* add = card.findChild<QPushButton*>(QStringLiteral("addCalendar"));
        QString errorText;
        // findChild gives null for a name it does not find, so the pointers are checked before
        // they are used.
        QVERIFY(source && name && error && add);
        QVERIFY(!source->accessibleName().isEmpty() && !name->accessibleName().isEmpty());

        // Plain http is refused, said, and what was typed stays.
        QTest::keyClicks(source, QStringLiteral("http://example.org/team.ics"));
        QTest::keyClicks(name, QStringLiteral("Team"));
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(error->isVisible());
        QVERIFY(error->text().contains(QStringLiteral("https://")));
        QVERIFY(calendars.subscriptions().isEmpty());
        QCOMPARE(name->text(), QStringLiteral("Team"));

        // Only the address is cleared. The name is still "Team" from the refused attempt, so it
        // need not be typed again.
        source->clear();
        QTest::keyClicks(source, QStringLiteral("https://example.org/team.ics"));
        // Return in the name field has to add the calendar just as the button does.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(calendars.subscriptions().size(), 1);
        QVERIFY(!error->isVisible());
        QVERIFY(source->text().isEmpty() && name->text().isEmpty());
        QCOMPARE(refreshes.size(), 1);

        // Its colour is the person's to choose; only #rrggbb is kept.
        QToolButton* color = nullptr;
        // The calendar's row may appear only after a turn of the event loop. Assigning inside the
        // condition keeps the button from the try that found it.
        QTRY_VERIFY((color = card.findChild<QToolButton*>(QStringLiteral("calendarColor"))));
        QVERIFY(!color->accessibleName().isEmpty());
        QTest::mouseClick(color, Qt::LeftButton);
        // The click returns with the chooser still open, so the test can find it among the card's
        // children and answer it.
        auto* chooser = card.findChild<QColorDialog*>(QStringLiteral("calendarColorDialog"));
        QVERIFY(chooser);
        chooser->setCurrentColor(QColor(0x12, 0x34, 0x56));
        static_cast<QDialog*>(chooser)->accept();
        QCOMPARE(calendars.subscriptions().first().color, QStringLiteral("#123456"));
        // Asked of the store directly, since the chooser yields a colour and not free text. "blue"
        // is a name QColor knows, yet it must be refused and leave #123456 in place.
        QVERIFY(!calendars.setColor(calendars.subscriptions().first().id, QStringLiteral("blue"),
                                    &errorText));
        QVERIFY(errorText.contains(QStringLiteral("#rrggbb")));
        QCOMPARE(calendars.subscriptions().first().color, QStringLiteral("#123456"));

        // Looked up with a wait again, as the row may be built anew after the colour has changed.
        QTRY_VERIFY(card.findChild<QAbstractButton*>(QStringLiteral("calendarOn")));
        auto* on = card.findChild<QAbstractButton*>(QStringLiteral("calendarOn"));
        QVERIFY(on->isChecked());
        QTest::mouseClick(on, Qt::LeftButton);
        QVERIFY(!calendars.subscriptions().first().enabled);

        // A failure of its last refresh shows under it.
        calendars.setFailure(calendars.subscriptions().first().id,
                             QStringLiteral("the server did not answer within 20 s"));
        QTRY_VERIFY(card.findChild<QLabel*>(QStringLiteral("calendarFailure")));

        QTest::mouseClick(card.findChild<QPushButton*>(QStringLiteral("refreshCalendars")),
                          Qt::LeftButton);
        QCOMPARE(refreshes.size(), 2);

        QToolButton* remove = nullptr;
        QTRY_VERIFY((remove = card.findChild<QToolButton*>(QStringLiteral("removeCalendar"))));
        QVERIFY(!remove->accessibleName().isEmpty());
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(calendars.subscriptions().isEmpty());
        // The store is empty at once, but the row may leave the card a little later, hence the
        // wait.
        QTRY_VERIFY(!card.findChild<QToolButton*>(QStringLiteral("removeCalendar")));

        // The plan's file: a full path only.
        auto* planFile = card.findChild<QLineEdit*>(QStringLiteral("planExportPath"));
        QVERIFY(planFile && !planFile->accessibleName().isEmpty());
        planFile->setFocus();
        // A bare file name has no folder, so it must be refused and the setting stay empty.
        QTest::keyClicks(planFile, QStringLiteral("plan.ics"));
        QTest::keyClick(planFile, Qt::Key_Return);
        QVERIFY(error->isVisible());
        QVERIFY(f.context->settings().settings().planExportPath().isEmpty());
        // Typed keys add to what a field holds, so the refused name has to go before the full path
        // is typed.
        planFile->clear();
        QTest::keyClicks(planFile, QStringLiteral("/tmp/hourbloom-plan.ics"));
        QTest::keyClick(planFile, Qt::Key_Return);
        // Accepting a path also takes down the message that the refused one left.
        QVERIFY(!error->isVisible());
        QCOMPARE(f.context->settings().settings().planExportPath(),
                 QStringLiteral("/tmp/hourbloom-plan.ics"));
    }
};

HOURBLOOM_TEST_MAIN(TestCalendarSettings, QApplication)
#include "TestCalendarSettings.moc"
