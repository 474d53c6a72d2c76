// Calendars as people's servers write them, read into the meetings of a day.
#include "TestMain.h"
#include "TimeZone.h"
#include "core/calendar/CalDavQuery.h"
#include "core/calendar/IcsCalendar.h"
#include "core/calendar/PlanIcs.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <libical/ical.h>

using namespace hourbloom;

namespace {

// A file that is missing or cannot be opened gives an empty array. The parser refuses empty text,
// so the tests that parse a fixture fail with its error instead of passing on nothing.
QByteArray fixture(const QString& name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("fixtures/calendar/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "10:00-11:00 Team sync", or "all day Holidays", in the machine's zone.
QStringList dayOf(const IcsCalendar& calendar, const char* isoDay)
{
    const QDate day = QDate::fromString(QString::fromLatin1(isoDay), Qt::ISODate);
    // Both ends are taken from the calendar, not by adding 24 hours: in Berlin 2026-03-29 lasts 23
    // hours and 2026-10-25 lasts 25, and a fixed length would take in or lose an hour of the next
    // day.
    const qint64 from = day.startOfDay().toMSecsSinceEpoch();
    const qint64 to = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    QStringList lines;
    for (const CalendarEvent& event : calendar.eventsBetween(from, to)) {
        // An all-day event is listed by title alone, since clock times would only repeat the edges
        // of its day.
        if (event.allDay) {
            lines.append(QStringLiteral("all day ") + event.title);
            continue;
        }
        // Converts to local time, so the expected texts hold only while the test's zone is in
        // force.
        const auto clock = [](qint64 ms) {
            return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm"));
        };
        lines.append(clock(event.startMs) + u'-' + clock(event.endMs) + u' ' + event.title);
    }
    return lines;
}

// The events are inserted as they are, so each must bring its own closing CRLF, or END:VCALENDAR
// would run on from its last line.
QByteArray calendarOf(const QByteArray& events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n" + events + "END:VCALENDAR\r\n";
}

// One CalDAV response holding a calendar of one event in Berlin's zone.
QByteArray response(const char* href, const char* title, const char* start)
{
    // The zone definition is cut out of a fixture so that every response carries the same one,
    // which gives merged() a duplicate to remove. The 15 is the 13 characters of END:VTIMEZONE
    // plus two for the CRLF.
    const QByteArray zone = fixture(QStringLiteral("weekly.ics"));
    const QByteArray vtimezone =
        zone.mid(zone.indexOf("BEGIN:VTIMEZONE"),
                 zone.indexOf("END:VTIMEZONE") + 15 - zone.indexOf("BEGIN:VTIMEZONE"));
    // The href serves as the event's UID too, so responses with different addresses hold different
    // events. DURATION is 30 minutes, so a start of 09:15 is expected to read 09:15-09:45.
    return QByteArray("<D:response><D:href>") + href +
           "</D:href><D:propstat><D:prop><D:getetag>\"1\"</D:getetag><C:calendar-data>"
           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//s//EN\r\n" +
           vtimezone + "\r\nBEGIN:VEVENT\r\nUID:" + href + "\r\nSUMMARY:" + title +
           "\r\nDTSTART;TZID=Europe/Berlin:" + start +
           "\r\nDURATION:PT30M\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
           "</C:calendar-data></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
           "</D:response>";
}

QByteArray multistatus(const QByteArray& responses)
{
    // Declares the D and C prefixes that response() uses. Without them its elements would not be
    // well-formed for a namespace-aware reader.
    return "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" "
           "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">" +
           responses + "</D:multistatus>";
}

} // namespace

// Parses calendar texts and compares the result as short lines from dayOf(). The zone member lives
// as long as the test object, so the clock times written in the rows are Berlin times on any
// machine.
class TestIcsCalendar final : public QObject
{
    Q_OBJECT

    ScopedTimeZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    void daysShowTheirMeetings_data()
    {
        // The meetings are compared as a list, so their order counts as well: a day's events must
        // come in order of their start.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("meetings");
        const QStringList sync{QStringLiteral("10:00-11:00 Team sync")};
        QTest::newRow("weekly, its first") << "weekly.ics"
                                           << "2026-11-02" << sync;
        QTest::newRow("weekly, excluded") << "weekly.ics"
                                          << "2026-11-09" << QStringList();
        QTest::newRow("weekly, moved away") << "weekly.ics"
                                            << "2026-11-16" << QStringList();
        // The pair to the row above: the instance must vanish from Monday the 16th and appear once
        // on Tuesday the 17th, with its own time and title.
        QTest::newRow("weekly, moved here")
            << "weekly.ics"
            << "2026-11-17" << QStringList{QStringLiteral("14:00-15:00 Team sync (moved)")};
        QTest::newRow("weekly, cancelled") << "weekly.ics"
                                           << "2026-11-23" << QStringList();
        QTest::newRow("weekly, after") << "weekly.ics"
                                       << "2026-11-30" << sync;
        // 522 weeks after the first meeting and again a Monday. A rule without an end must still
        // be found this far out.
        QTest::newRow("weekly, ten years on") << "weekly.ics"
                                              << "2036-11-03" << sync;
        QTest::newRow("weekly, before it began") << "weekly.ics"
                                                 << "2026-10-26" << QStringList();
        QTest::newRow("weekly, not a Monday") << "weekly.ics"
                                              << "2026-12-01" << QStringList();
        const QStringList plan{QStringLiteral("09:00-09:30 Plan the day")};
        // The days surround both clock changes. 09:00 in Berlin is 08:00 UTC on 28 March but 07:00
        // UTC on 29 March, so repeating every 24 hours would show 10:00 from then on.
        for (const char* day : {"2026-03-28", "2026-03-29", "2026-03-30", "2026-10-24",
                                "2026-10-25", "2026-10-26", "2031-07-01"}) {
            QTest::addRow("daily across daylight saving, %s", day)
                << "daylight-saving.ics" << day << plan;
        }
        QTest::newRow("all day, first")
            << "all-day.ics"
            << "2026-12-24" << QStringList{QStringLiteral("all day Holidays")};
        QTest::newRow("all day, second")
            << "all-day.ics"
            << "2026-12-25" << QStringList{QStringLiteral("all day Holidays")};
        // In iCalendar the end date of an all-day event is exclusive, so the holidays must not
        // spill over into the day after.
        QTest::newRow("all day, over") << "all-day.ics"
                                       << "2026-12-26" << QStringList();
        QTest::newRow("all day, yearly")
            << "all-day.ics"
            << "2029-06-10" << QStringList{QStringLiteral("all day Birthday")};
        const QStringList monday{QStringLiteral("16:00-17:00 Three Mondays")};
        QTest::newRow("counted, the last") << "counted.ics"
                                           << "2026-06-15" << monday;
        // The 22nd is a Monday too, so only the rule's count keeps this day empty.
        QTest::newRow("counted, past its count") << "counted.ics"
                                                 << "2026-06-22" << QStringList();
        QTest::newRow("counted, months that skip")
            << "counted.ics"
            << "2026-05-31" << QStringList{QStringLiteral("17:00-17:30 Month end")};
        // April has no 31st. The month is skipped, and the meeting is not pulled back to the 30th.
        QTest::newRow("counted, a month without the day") << "counted.ics"
                                                          << "2026-04-30" << QStringList();
        // Three ways to write a time meet on one day: 06:30 in Berlin's summer is 04:30 UTC, or
        // 10:00 in India. The cancelled event shows only by its absence from the list.
        QTest::newRow("zones: own, floating, UTC, cancelled")
            << "zones.ics"
            << "2026-06-10"
            << QStringList{QStringLiteral("06:30-07:30 Call with Pune"),
                           QStringLiteral("08:00-08:30 Standup"),
                           QStringLiteral("12:00-12:45 Lunch")};
    }
    void daysShowTheirMeetings()
    {
        QFETCH(QString, file);
        QFETCH(QString, day);
        QFETCH(QStringList, meetings);
        QString error;
        const std::optional<IcsCalendar> calendar = IcsCalendar::parse(fixture(file), &error);
        // Stops the row with the parser's reason, before the empty optional would be dereferenced
        // below.
        QVERIFY2(calendar, qPrintable(error));
        QCOMPARE(dayOf(*calendar, day.toLatin1().constData()), meetings);
    }

    // A moved instance keeps the name of the one it replaces; others are
    // named by their own start.
    void instancesKeepTheirNames()
    {
        QString error;
        const auto calendar = IcsCalendar::parse(fixture(QStringLiteral("weekly.ics")), &error);
        QVERIFY(calendar);
        const QList<CalendarEvent> moved =
            calendar->eventsBetween(at("2026-11-17T00:00:00"), at("2026-11-18T00:00:00"));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first().uid, QStringLiteral("weekly-1"));
        // The meeting now starts on the 17th at 14:00, but instanceMs stays at the 16th, 10:00,
        // the slot it replaces. The uid is shared by the whole series, so uid and instanceMs
        // together tell one instance from another.
        QCOMPARE(moved.first().instanceMs, at("2026-11-16T10:00:00"));
        const QList<CalendarEvent> plain =
            calendar->eventsBetween(at("2026-11-30T00:00:00"), at("2026-12-01T00:00:00"));
        QCOMPARE(plain.first().instanceMs, plain.first().startMs);
    }

    // The server is asked for the events of the days shown, with their data.
    void theServerIsAskedForTheDays()
    {
        // The times are given in UTC and must be written in UTC. Berlin's own midnight would have
        // come out as 20260609T220000Z.
        QXmlStreamReader xml(
            caldav::calendarQuery(at("2026-06-10T00:00:00Z"), at("2026-06-11T00:00:00Z")));
        QStringList seen;
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                // name() leaves out the prefix, so the query may use whichever prefixes it likes;
                // the namespace is checked on the root element below.
                seen.append(xml.name().toString());
                if (xml.name() == u"time-range") {
                    QCOMPARE(xml.attributes().value(QStringLiteral("start")), u"20260610T000000Z");
                    QCOMPARE(xml.attributes().value(QStringLiteral("end")), u"20260611T000000Z");
                }
                if (xml.name() == u"calendar-query") {
                    QCOMPARE(xml.namespaceUri(), u"urn:ietf:params:xml:ns:caldav");
                }
            }
        }
        // atEnd() also becomes true when the reader meets broken XML, so the loop ending does not
        // show that the query was well-formed.
        QVERIFY(!xml.hasError());
        // Fixes the elements in document order. It also proves that time-range was present, as the
        // checks inside the loop would simply not run without it.
        QCOMPARE(seen, (QStringList{u"calendar-query"_qs, u"prop"_qs, u"getetag"_qs,
                                    u"calendar-data"_qs, u"filter"_qs, u"comp-filter"_qs,
                                    u"comp-filter"_qs, u"time-range"_qs}));
    }

    // The server's answer becomes one calendar; what is not an answer is
    // refused with a reason and gives nothing.
    void theAnswerBecomesOneCalendar_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("said"); // empty: read
        QTest::addColumn<QStringList>("meetings");
        // Both responses bring the same VTIMEZONE, while the merged text may hold it only once.
        const QByteArray two = response("/cal/a.ics", "Standup", "20260610T091500") +
                               response("/cal/b.ics", "Review", "20260610T140000");
        QTest::newRow("two events, one zone")
            << multistatus(two) << ""
            << QStringList{u"09:15-09:45 Standup"_qs, u"14:00-14:30 Review"_qs};
        // A response for a vanished event has a status but no calendar data. It is passed over and
        // must not spoil the one beside it.
        QTest::newRow("a response without data")
            << multistatus("<D:response><D:href>/cal/gone.ics</D:href><D:status>HTTP/1.1 404 "
                           "Not Found</D:status></D:response>" +
                           response("/cal/a.ics", "Standup", "20260610T091500"))
            << "" << QStringList{u"09:15-09:45 Standup"_qs};
        // An answer with no responses is valid: merging nothing must still give a text that
        // parses, to a calendar without meetings.
        QTest::newRow("no events") << multistatus({}) << "" << QStringList();
        // Well-formed XML, so it has to be refused for its root element and not for its syntax.
        QTest::newRow("a sign-in page") << QByteArray("<html><body>Sign in</body></html>")
                                        << "no CalDAV multistatus" << QStringList();
        // 300 bytes end inside the first response's calendar data, so the XML breaks off with its
        // elements still open.
        QTest::newRow("cut short")
            << multistatus(two).left(300) << "cannot be read" << QStringList();
        QTest::newRow("nothing") << QByteArray() << "empty" << QStringList();
        QTest::newRow("data that is no calendar")
            << multistatus("<D:response><D:propstat><D:prop><C:calendar-data>hello"
                           "</C:calendar-data></D:prop></D:propstat></D:response>")
            << "no calendar" << QStringList();
    }
    void theAnswerBecomesOneCalendar()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, said);
        QFETCH(QStringList, meetings);
        const caldav::Answer read = caldav::readMultistatus(answer);
        QString error = read.error;
        QByteArray text;
        // Merging runs only if the answer was read, and reports into the same string, so a refused
        // row passes whichever of the two steps gave the reason.
        if (error.isEmpty()) {
            text = caldav::merged(read.calendars, &error);
        }
        if (!said.isEmpty()) {
            QVERIFY2(error.contains(said), qPrintable(error));
            // A refusal must leave no partial calendar behind that a caller could take for the
            // day's meetings.
            QVERIFY(text.isEmpty());
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // At most one, not exactly one, because the row without events has no zone to carry.
        QVERIFY(text.count("BEGIN:VTIMEZONE") <= 1);
        const auto calendar = IcsCalendar::parse(text, &error);
        QVERIFY2(calendar, qPrintable(error));
        QCOMPARE(dayOf(*calendar, "2026-06-10"), meetings);
    }

    // The day's plan leaves as a calendar other programs read: the planned
    // pomodoros and the finished to-do, each event valid by the standard's
    // rules, with the same names on every export.
    void thePlanIsExported()
    {
        const qint64 day = at("2026-06-10T00:00:00");
        // One working block from 09:00 to 12:00. The first to-do's two pomodoros fill 09:00-09:25
        // and, after five minutes' break, 09:30-09:55; the finished one keeps its real times,
        // 13:00-13:40, outside the block.
        const TimetableBlocks blocks{{QStringLiteral("b1"), QStringLiteral("working"),
                                      QStringLiteral("09:00"), QStringLiteral("12:00")}};
        const auto todo = [](const char* json) {
            return Todo::fromJson(QJsonDocument::fromJson(json).object());
        };
        // The second record gets its times as milliseconds through arg(). The temporary byte array
        // behind constData() lives to the end of the full expression, so it outlasts the lambda's
        // call.
        const TodoList todos{
            todo("{\"id\":1,\"activityTitle\":\"写周报\",\"estPomo\":[2],\"realPomo\":[0],"
                 "\"status\":\"ongoing\",\"priority\":1}"),
            todo(QStringLiteral("{\"id\":2,\"activityTitle\":\"Fix the bug\",\"estPomo\":[1],"
                                "\"realPomo\":[1],\"status\":\"done\",\"startTime\":%1,"
                                "\"doneTime\":%2}")
                     .arg(at("2026-06-10T13:00:00"))
                     .arg(at("2026-06-10T13:40:00"))
                     .toUtf8()
                     .constData())};
        planics::Counts counts;
        const QByteArray text =
            planics::dayPlan(day, blocks, todos, {}, at("2026-06-10T08:00:00"), &counts);
        QCOMPARE(counts.planned, 2);
        QCOMPARE(counts.finished, 1);
        // The same input must give the same bytes, so neither a random id nor the machine's clock
        // may enter the text. The counts argument is left out here, and that must not change the
        // export either.
        QCOMPARE(planics::dayPlan(day, blocks, todos, {}, at("2026-06-10T08:00:00")), text);

        // libical hands over ownership of the parsed tree, which is why it is freed after the
        // check. icalrestriction_check() returns 1 when the components and properties keep to the
        // standard's rules.
        icalcomponent* root = icalparser_parse_string(text.constData());
        QVERIFY(root);
        QCOMPARE(icalrestriction_check(root), 1);
        icalcomponent_free(root);

        QString error;
        const auto calendar = IcsCalendar::parse(text, &error);
        QVERIFY2(calendar, qPrintable(error));
        // Reading the export back also shows that the UTF-8 titles and marks survive the trip.
        QCOMPARE(dayOf(*calendar, "2026-06-10"),
                 (QStringList{QStringLiteral("09:00-09:25 🍅 写周报"),
                              QStringLiteral("09:30-09:55 🍅 写周报"),
                              QStringLiteral("13:00-13:40 ✓ Fix the bug")}));
    }

    // What is not a calendar is refused with a reason; what cannot be
    // placed is left out; nothing makes the reading endless.
    void badTextsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        // Counts the events the calendar holds, not their repetitions, so a rule that repeats
        // without end still counts as 1.
        QTest::addColumn<int>("events");
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("not iCalendar") << QByteArray("<html>sign in</html>") << false << 0;
        // A proper event, but with no VCALENDAR around it, which is refused as a whole text.
        QTest::newRow("a lone event")
            << QByteArray("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20260610T100000Z\r\nEND:VEVENT\r\n")
            << false << 0;
        // Only the event is dropped: the calendar still reads, without an error, and holds
        // nothing.
        QTest::newRow("a start that is no time")
            << calendarOf("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:tomorrow\r\nEND:VEVENT\r\n") << true
            << 0;
        // Unlike an unreadable start, a reversed end does not cost the event its place.
        QTest::newRow("an end before the start")
            << calendarOf("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20260610T100000Z\r\n"
                          "DTEND:20260610T090000Z\r\nEND:VEVENT\r\n")
            << true << 1;
        QTest::newRow("a rule without end, every second")
            << calendarOf("BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20260610T100000Z\r\n"
                          "RRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n")
            << true << 1;
        QTest::newRow("too large") << QByteArray(IcsCalendar::maxBytes + 1, 'A') << false << 0;
    }
    void badTextsAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        QFETCH(int, events);
        QString error;
        const std::optional<IcsCalendar> calendar = IcsCalendar::parse(text, &error);
        QCOMPARE(calendar.has_value(), read);
        // Ties the reason to the outcome both ways: a refusal must give one, and a calendar that
        // was read must leave the string empty.
        QCOMPARE(error.isEmpty(), read);
        if (calendar) {
            QCOMPARE(int(calendar->size()), events);
            // A day of a rule that repeats every second stays bounded.
            const QList<CalendarEvent> day =
                calendar->eventsBetween(at("2026-06-10T00:00:00"), at("2026-06-11T00:00:00"));
            // From 10:00 UTC to Berlin's midnight at 22:00 UTC are 43200 seconds, and the SECONDLY
            // rule would give an instance for each if there were no cap.
            QVERIFY(day.size() <= IcsCalendar::maxInstancesPerEvent);
        }
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestIcsCalendar)
#include "TestIcsCalendar.moc"
