// A subscribed calendar's meetings in the day's schedule table and plan:
// shown with the table's rows, changed only in their calendar.
#include "ContextFixture.h"
#include "TestMain.h"
#include "core/activities/ActivityOperations.h"
#include "core/calendar/CalendarStore.h"
#include "core/shell/AppDateService.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomePage.h"
#include "core/store/StorageKeys.h"
#include "core/today/TaskService.h"
#include "ui/today/ScheduleTableModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateTime>
#include <QSignalSpy>

using namespace hourbloom;

namespace {

// Feeds a small iCalendar text to a subscribed calendar and checks how its meetings appear beside
// one stored appointment. The text built here goes to CalendarStore::keepCopy, and the table model
// and the page's planned schedules pick the meetings up from there. Tracking a meeting makes a
// task through ActivityOperations, while the meeting itself stays read-only and out of the stored
// schedule. The calendar has to be added first, since keepCopy needs its id.
QByteArray meetingsOf(qint64 dayStartMs)
{
    // Hours are counted from the day's start and written in UTC, as the closing Z says. Hour 14 is
    // 50,400,000 ms after the start; where local midnight is 23:00 UTC, that is written as
    // 130000Z, which is 14:00 there.
    const auto at = [dayStartMs](int hour) {
        return QDateTime::fromMSecsSinceEpoch(dayStartMs + hour * 3'600'000LL, Qt::UTC)
            .toString(QStringLiteral("yyyyMMddTHHmmssZ"))
            .toLatin1();
    };
    // Two kinds of event: a timed one with a place, and an all-day one with neither a place nor an
    // end. The all-day date is formatted in local time, unlike the hours, because a bare date has
    // no zone and must name the local day.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
           "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Design review\r\nLOCATION:Room 4\r\nDTSTART:" +
           at(14) + "\r\nDTEND:" + at(15) +
           "\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:away\r\nSUMMARY:Conference\r\nDTSTART;VALUE=DATE:" +
           QDateTime::fromMSecsSinceEpoch(dayStartMs)
               .toString(QStringLiteral("yyyyMMdd"))
               .toLatin1() +
           "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

class TestCalendarRows final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void meetingsAreShownButNotChanged()
    {
        ContextFixture f;
        // One appointment of the person's own, an hour from now. It is the single row to start
        // with, and the one that must be left at the end.
        QVERIFY(f.context->store().set(
            StorageKeys::SCHEDULE,
            QStringLiteral(
                "[{\"id\":%1,\"activityTitle\":\"组会\",\"activityDueRange\":[%2,\"60\"],"
                "\"status\":\"ongoing\"}]")
                .arg(f.clock->nowMs() - 60'000)
                .arg(f.clock->nowMs() + 3'600'000)));
        CalendarStore& calendars = f.context->calendars();
        QString error;
        const auto team = calendars.add(QStringLiteral("https://example.org/team.ics"),
                                        QStringLiteral("Team"), &error);
        QVERIFY(team);
        HomePage page(*f.context);
        ui::ScheduleTableModel model(page.lists(), page.dates());
        // Attached before the first reload, so that it also watches the rows that come and go
        // later. In Fatal mode a model that breaks Qt's rules aborts the test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.reload();
        QCOMPARE(model.rowCount(), 1);

        // The calendar is read: its meetings join the table at once.
        const qint64 day = page.dates().appDateTimestamp();
        QVERIFY(calendars.keepCopy(team->id, meetingsOf(day), QString(), f.clock->nowMs()));
        // No reload() comes between keepCopy and this count: the model has to follow the calendar
        // store by itself. One appointment and two meetings make three.
        QCOMPARE(model.rowCount(), 3);
        QStringList titles;
        int meeting = -1;
        // The meeting is found by its title, so the order of the rows is not fixed here. Its row
        // number is used for the checks that follow, which means that tracking it must not move
        // it.
        for (int row = 0; row < model.rowCount(); ++row) {
            titles.append(model.titleAt(row));
            if (model.titleAt(row) == u"Design review") {
                meeting = row;
            }
        }
        QVERIFY2(titles.contains(QStringLiteral("Conference")), qPrintable(titles.join(u',')));
        QVERIFY(meeting >= 0);
        // A negative id tells a meeting from a stored row, whose id here is a positive time in
        // milliseconds.
        QVERIFY(model.rowId(meeting) < 0);
        QCOMPARE(model.readOnlyReason(meeting), QStringLiteral("来自日历「Team」，在日历中修改"));
        QCOMPARE(model.data(model.index(meeting, ui::TodayTableModel::DoneColumn), Qt::ToolTipRole)
                     .toString(),
                 model.readOnlyReason(meeting));
        QCOMPARE(model.calendarColorAt(meeting), QColor(team->color));
        // Its place as the calendar says; a meeting without one names its calendar.
        QCOMPARE(model.data(model.index(meeting, ui::TodayTableModel::PomodorosOrPlaceColumn))
                     .toString(),
                 QStringLiteral("Room 4"));
        const int allDay = int(titles.indexOf(QStringLiteral("Conference")));
        QCOMPARE(
            model.data(model.index(allDay, ui::TodayTableModel::PomodorosOrPlaceColumn)).toString(),
            QStringLiteral("Team"));
        // Only "追踪任务", which makes its record once and finds it after.
        QCOMPARE(static_cast<const ui::TodayTableModel&>(model).rowButtons(meeting),
                 QList<ui::todaycells::RowButton>{ui::todaycells::RowButton::Track});
        // The pair names one occurrence: the event's UID and a time in milliseconds.
        const auto instance = model.meetingAt(meeting);
        QVERIFY(instance);
        QCOMPARE(instance->first, QStringLiteral("review"));
        const auto tracked = page.lists().act(&ActivityOperations::trackMeeting, instance->first,
                                              instance->second, model.titleAt(meeting));
        QVERIFY(tracked);
        QCOMPARE(tracked->source.valueOr(QString()), QStringLiteral("calendar"));
        QCOMPARE(tracked->activityTitle.valueOr(QString()), QStringLiteral("Design review"));
        // The same pair again must lead to the same task, not to a second one.
        const auto again = page.lists().act(&ActivityOperations::trackMeeting, instance->first,
                                            instance->second, model.titleAt(meeting));
        QVERIFY(again);
        QCOMPARE(again->id.optional(), tracked->id.optional());
        // The same UID a week later, 604,800,000 ms on, is another occurrence and gets a task of
        // its own. The calendar text holds no such occurrence, so the operation has to work from
        // the pair it is given.
        const auto other =
            page.lists().act(&ActivityOperations::trackMeeting, instance->first,
                             instance->second + 7 * 86'400'000LL, model.titleAt(meeting));
        QVERIFY(other && other->id.optional() != tracked->id.optional());
        QCOMPARE(
            f.context->tasks().getTask(*tracked->id)->stored.value(u"calendarUid"_qs).toString(),
            QStringLiteral("review"));
        for (int column = 0; column < model.columnCount(); ++column) {
            QVERIFY(!(model.flags(model.index(meeting, column)) & Qt::ItemIsEditable));
        }
        // setData is called directly because a caller can pass over the flags: the model has to
        // refuse the change itself.
        QVERIFY(!model.setData(model.index(meeting, ui::TodayTableModel::TitleColumn),
                               QStringLiteral("Renamed")));
        QCOMPARE(model.titleAt(meeting), QStringLiteral("Design review"));
        // Nothing of it is stored with the plan.
        QVERIFY(!f.context->store().read(StorageKeys::SCHEDULE).text().contains(u"Design review"));

        // The plan takes the timed meeting as an appointment, not the all-day one.
        QStringList planned;
        // The comparison below covers the order too: the stored appointment comes first, then the
        // meeting.
        for (const Schedule& s : page.lists().plannedSchedules()) {
            planned.append(s.activityTitle.valueOr(QString()));
        }
        QCOMPARE(planned, (QStringList{QStringLiteral("组会"), QStringLiteral("Design review")}));

        // Removed, its meetings go.
        QVERIFY(calendars.remove(QStringLiteral("Team"), &error));
        // Back to the stored appointment alone: the two tasks made by tracking add no rows to the
        // table.
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(page.lists().plannedSchedules().size(), 1);
    }
};

HOURBLOOM_TEST_MAIN(TestCalendarRows, QApplication)
#include "TestCalendarRows.moc"
