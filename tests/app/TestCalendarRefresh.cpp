// Subscribed calendars brought up to date from a server on this machine and
// from a file: what is shown after a good answer, an unchanged one, and
// every kind of failure, which never empties what was shown.
#include "ContextFixture.h"
#include "LoopbackServer.h"
#include "TestMain.h"
#include "app/CalendarRefresh.h"
#include "core/calendar/CalendarStore.h"
#include "core/calendar/IcsCalendar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace hourbloom;

namespace {

// One event of an hour; the title is what tells the calendars apart, since the UID is the same in
// each. The title is inserted unescaped, so it must hold no comma, semicolon or line break.
QByteArray meeting(const char* title)
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\n"
                      "UID:m\r\nSUMMARY:") +
           title +
           "\r\nDTSTART:20260610T080000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The range is 86'400'000 ms, one full day, and the 08:00 UTC event of meeting() lies inside it.
// Titles carry the calendar's name, as in "Team: Planning", and are sorted so that the order does
// not matter.
QStringList shown(const CalendarStore& calendars)
{
    QStringList titles;
    for (const SubscribedEvent& event :
         calendars.eventsBetween(1'781'049'600'000, 1'781'136'000'000)) { // 2026-06-10 UTC
        titles.append(event.calendarName + u": " + event.event.title);
    }
    titles.sort();
    return titles;
}

} // namespace

class TestCalendarRefresh final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three rounds over the same server and the same CalendarRefresh; each later round relies on
    // the copy and the tag that the first one stored.
    void calendarsAreBroughtUpToDate()
    {
        LoopbackServer server;
        QTemporaryDir folder;
        const QString local = folder.filePath(QStringLiteral("holidays.ics"));
        {
            // The inner scope closes the file, and so flushes it, before the refresh reads it.
            QFile file(local);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(meeting("Holiday"));
        }
        // The last field is the tag, which etagOf has to give back below with its quotes.
        server.set("/team.ics", {200, "OK", meeting("Planning"), {}, false, false, "\"v1\""});
        server.set("/broken", {500, "Internal Server Error", {}, {}, false, false, {}});
        server.set("/cut", {200, "OK", meeting("Cut"), {}, false, true, {}});
        // One byte over the limit, the smallest body that has to be refused for its size.
        server.set("/huge",
                   {200, "OK", QByteArray(IcsCalendar::maxBytes + 1, 'x'), {}, false, false, {}});
        server.set("/silent", {200, "OK", {}, {}, true, false, {}});
        // A status of 200 is not enough: a web page in place of a calendar has to count as a
        // failure.
        server.set("/html", {200, "OK", "<html>Sign in</html>", {}, false, false, {}});

        ContextFixture f;
        QJsonArray subscriptions;
        // JSON numbers are doubles in Qt, hence the cast; ids this small are exact in a double.
        const auto subscribe = [&subscriptions](qint64 id, const char* name,
                                                const QString& source) {
            subscriptions.append(QJsonObject{{QStringLiteral("id"), double(id)},
                                             {QStringLiteral("name"), QString::fromUtf8(name)},
                                             {QStringLiteral("enabled"), true},
                                             {QStringLiteral("kind"), QStringLiteral("ics")},
                                             {QStringLiteral("source"), source}});
        };
        subscribe(1, "Team", server.url("/team.ics").toString());
        subscribe(2, "Broken", server.url("/broken").toString());
        subscribe(3, "Cut", server.url("/cut").toString());
        subscribe(4, "Huge", server.url("/huge").toString());
        subscribe(5, "Silent", server.url("/silent").toString());
        subscribe(6, "Html", server.url("/html").toString());
        // A plain path as the source, where the others have a URL; the kind is the same.
        subscribe(7, "Holidays", local);
        subscribe(8, "Plain", QStringLiteral("http://example.org/a.ics"));
        QVERIFY(f.context->store().set(CalendarStore::subscriptionsKey,
                                       QString::fromUtf8(QJsonDocument(subscriptions).toJson())));
        CalendarStore& calendars = f.context->calendars();
        // The 1000 is a wait in milliseconds and comes back in the message "did not answer within
        // 1 s".
        CalendarRefresh refresh(calendars, f.context->clock(), {1000, true});
        // Attached before the first refresh, so no signal can be missed.
        QSignalSpy finished(&refresh, &CalendarRefresh::finished);

        refresh.refreshNow();
        // finished comes once for the whole round, not once for each of the eight subscriptions.
        // The 15 s leave ample room for the one that waits out its second.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15'000);
        // The six that fail add nothing and do not keep the two good ones from being shown.
        QCOMPARE(shown(calendars), (QStringList{QStringLiteral("Holidays: Holiday"),
                                                QStringLiteral("Team: Planning")}));
        QCOMPARE(calendars.etagOf(1), QStringLiteral("\"v1\""));
        const struct
        {
            qint64 id;
            const char* said;
        } failures[] = {
            {2, "Internal Server Error"}, {3, ""},
            {4, "larger than 20 MiB"},    {5, "did not answer within 1 s"},
            {6, "could not be read"},     {8, "only https://"},
        };
        // Each failure is kept under its own id, so one calendar's trouble is not reported for
        // another.
        for (const auto& [id, said] : failures) {
            const QString failure = calendars.failureOf(id);
            QVERIFY2(!failure.isEmpty() && failure.contains(QString::fromUtf8(said)),
                     qPrintable(QStringLiteral("%1: %2").arg(id).arg(failure)));
        }

        // Unchanged: asked with the tag, nothing fetched, still shown.
        server.set("/team.ics", {304, "Not Modified", {}, {}, false, false, "\"v1\""});
        refresh.refreshNow();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 15'000);
        // Requests of the first round are still in the list, so the search runs from the end to
        // find the latest one for this path. The space after the path keeps longer paths from
        // matching, and asked ends at -1 if there is none.
        qsizetype asked = server.requests.size() - 1;
        while (asked >= 0 && !server.requests.at(asked).startsWith("/team.ics ")) {
            --asked;
        }
        QVERIFY(asked >= 0);
        // ifNoneMatch runs parallel to requests, so the same index gives the header of that
        // request.
        QCOMPARE(server.ifNoneMatch.at(asked), QByteArray("\"v1\""));
        // The 304 answer has no body, so the title can only come from the copy kept from the first
        // round.
        QVERIFY(shown(calendars).contains(QStringLiteral("Team: Planning")));
        QVERIFY(calendars.failureOf(1).isEmpty());

        // Down: the failure is told, the last good copy stays.
        server.set("/team.ics", {503, "Service Unavailable", {}, {}, false, false, {}});
        refresh.refreshNow();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 15'000);
        QVERIFY(shown(calendars).contains(QStringLiteral("Team: Planning")));
        // Both hold at once: the failure is on record while the older events are still shown.
        QVERIFY(!calendars.failureOf(1).isEmpty());
    }
};

HOURBLOOM_TEST_MAIN(TestCalendarRefresh, QCoreApplication)
#include "TestCalendarRefresh.moc"
