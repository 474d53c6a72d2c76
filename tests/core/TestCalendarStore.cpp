// The calendars a plan reads: what may be subscribed, what is kept for a
// start without the network, and what a failure leaves shown.
#include "StoreFixture.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/calendar/CalendarStore.h"
#include "core/common/IdSource.h"

#include <QSignalSpy>

using namespace hourbloom;

namespace {

// Builds a calendar of one event lasting an hour. The start is in the iCalendar basic form, as in
// 20260610T080000Z, where the Z means UTC. The UID is the same each time, so two texts made here
// differ only in title and start.
QByteArray meeting(const char* title, const char* start)
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\n"
                      "UID:m\r\nSUMMARY:") +
           title + "\r\nDTSTART:" + start + "\r\nDURATION:PT1H\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Lists what a plan would show on one day, each entry as "calendar: title", so a check covers both
// the event and the calendar it came from.
QStringList titlesOn(const CalendarStore& calendars, const char* day)
{
    const QDate date = QDate::fromString(QString::fromLatin1(day), Qt::ISODate);
    QStringList titles;
    // The range runs from local midnight to the next local midnight, not over a fixed 24 hours, so
    // it also fits days when the clocks change. In Berlin 10 June runs from 22:00 UTC on the 9th
    // to 22:00 UTC on the 10th, which takes in both 08:00Z and 12:00Z.
    for (const SubscribedEvent& event :
         calendars.eventsBetween(date.startOfDay().toMSecsSinceEpoch(),
                                 date.addDays(1).startOfDay().toMSecsSinceEpoch())) {
        titles.append(event.calendarName + u": " + event.event.title);
    }
    return titles;
}

} // namespace

// Each test has its own StoreFixture, and a second CalendarStore over the same store plays the
// next start of the program. The time zone is fixed for the object's whole life, so the day bounds
// in titlesOn do not depend on the machine.
class TestCalendarStore final : public QObject
{
    Q_OBJECT

    ScopedTimeZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    // The third column is a piece of the expected error, not its whole text.
    void sourcesAreChecked_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said"); // empty: added
        QTest::newRow("https") << "https://cloud.example.org/remote.php/dav/team.ics"
                               << "Cloud"
                               << "";
        // The path is accepted although it contains "..", but the test requires the stored source
        // to be without it.
        QTest::newRow("a local file") << "/home/me/calendars/../work.ics"
                                      << "Work"
                                      << "";
        QTest::newRow("http") << "http://example.org/a.ics"
                              << "Plain"
                              << "https:// only";
        QTest::newRow("webcal") << "webcal://example.org/a.ics"
                                << "Webcal"
                                << "https:// only";
        QTest::newRow("a relative path") << "calendars/a.ics"
                                         << "Relative"
                                         << "neither an https:// address nor a full file path";
        QTest::newRow("https without a host") << "https:///a.ics"
                                              << "Hostless"
                                              << "neither";
        // A name made of blanks counts as no name.
        QTest::newRow("no name") << "https://example.org/a.ics"
                                 << "  "
                                 << "needs a name";
        // The address differs from the first calendar's, so only the name can be the reason for
        // the refusal.
        QTest::newRow("a name in use") << "https://example.org/b.ics"
                                       << "Team"
                                       << "already";
    }
    void sourcesAreChecked()
    {
        QFETCH(QString, source);
        QFETCH(QString, name);
        QFETCH(QString, said);
        StoreFixture f;
        IdSource ids(f.clock);
        CalendarStore calendars(*f.store, ids);
        QString error;
        // Gives the "name in use" row something to clash with, and makes the counts below 2 after
        // an accepted source and 1 after a refused one.
        QVERIFY(calendars.add(QStringLiteral("https://example.org/team.ics"),
                              QStringLiteral("Team"), &error));
        const auto added = calendars.add(source, name, &error);
        QCOMPARE(added.has_value(), said.isEmpty());
        if (added) {
            QVERIFY(!added->source.contains(QStringLiteral("..")));
            QCOMPARE(calendars.subscriptions().size(), 2);
        } else {
            // The message is printed on failure, so a row refused for some other reason shows
            // which one.
            QVERIFY2(error.contains(said), qPrintable(error));
            QCOMPARE(calendars.subscriptions().size(), 1);
        }
    }

    // Subscriptions and their last good copies outlive the program; a text
    // that is no calendar, or a failed fetch, leaves the copy shown.
    void copiesOutliveAStartAndAFailure()
    {
        StoreFixture f;
        qint64 id = 0;
        {
            // The inner block ends the first CalendarStore before f.reopen(), since it works on
            // the store that is about to be reopened.
            IdSource ids(f.clock);
            CalendarStore calendars(*f.store, ids);
            QString error;
            const auto team = calendars.add(QStringLiteral("https://example.org/team.ics"),
                                            QStringLiteral("Team"), &error);
            QVERIFY(team);
            id = team->id;
            QVERIFY(calendars.keepCopy(id, meeting("Planning", "20260610T080000Z"),
                                       QStringLiteral("\"v1\""), f.clock.nowMs()));
            QCOMPARE(titlesOn(calendars, "2026-06-10"), QStringList{u"Team: Planning"_qs});
            QSignalSpy changed(&calendars, &CalendarStore::changed);
            // A sign-in page served in place of the calendar is the typical case. It arrives with
            // a new tag, so the checks below can tell whether text or tag was taken over.
            QVERIFY(!calendars.keepCopy(id, "<html>Sign in</html>", QStringLiteral("\"v2\""),
                                        f.clock.nowMs()));
            QVERIFY(calendars.failureOf(id).contains(QStringLiteral("could not be read")));
            calendars.setFailure(id, QStringLiteral("the server did not answer in 20 s"));
            QCOMPARE(titlesOn(calendars, "2026-06-10"), QStringList{u"Team: Planning"_qs});
            // The tag has to stay with the text it came with. Keeping "v2" beside the old copy
            // would label it as a text that was never stored.
            QCOMPARE(calendars.etagOf(id), QStringLiteral("\"v1\""));
            // The spy was made after the good copy was kept, so these are the two failures: the
            // unreadable text and the one set by hand.
            QVERIFY(changed.size() >= 2);
        }
        f.reopen();
        IdSource ids(f.clock);
        CalendarStore calendars(*f.store, ids);
        QCOMPARE(calendars.subscriptions().size(), 1);
        // The constructor brings back the subscriptions but not their events; those need
        // loadCopies or loadCopiesAside.
        QVERIFY(titlesOn(calendars, "2026-06-10").isEmpty());
        // Read aside from the thread that shows them, and shown once read.
        QSignalSpy loaded(&calendars, &CalendarStore::changed);
        calendars.loadCopiesAside();
        // QTRY_COMPARE runs the event loop while it waits, which lets the result of the reading
        // arrive on this thread.
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(titlesOn(calendars, "2026-06-10"), QStringList{u"Team: Planning"_qs});
        QCOMPARE(calendars.etagOf(id), QStringLiteral("\"v1\""));
        {
            // A copy fetched while the kept ones are read is not replaced by them.
            CalendarStore later(*f.store, ids);
            QSignalSpy laterLoaded(&later, &CalendarStore::changed);
            later.loadCopiesAside();
            // Called with no return to the event loop in between, so the newer text is in place
            // before the loaded one can be delivered.
            QVERIFY(later.keepCopy(id, meeting("Retro", "20260610T120000Z"),
                                   QStringLiteral("\"v3\""), f.clock.nowMs()));
            // One change comes from keepCopy and one from the finished reading. Waiting for both
            // means the older "Planning" has had its chance to overwrite "Retro" before the titles
            // are compared.
            QTRY_COMPARE(laterLoaded.size(), 2);
            QCOMPARE(titlesOn(later, "2026-06-10"), QStringList{u"Team: Retro"_qs});
        }
        // A new calendar never takes an id a kept one has.
        QString error;
        // This IdSource was made after the reopening and did not give out the kept id itself, so
        // the clash has to be avoided by looking at what is stored.
        QVERIFY(calendars.add(QStringLiteral("/tmp/b.ics"), QStringLiteral("B"), &error)->id != id);

        QVERIFY(calendars.remove(QStringLiteral("Team"), &error));
        QVERIFY(titlesOn(calendars, "2026-06-10").isEmpty());
        // Removing also has to delete the copy under its own key, or the text would stay in the
        // store with no subscription to it.
        QVERIFY(!f.store->read(CalendarStore::copyKey(id)).hasText());
        QVERIFY(!calendars.remove(QStringLiteral("Team"), &error));
        QVERIFY(error.contains(QStringLiteral("no calendar named")));
    }

    // A text read aside is kept once read, and told; a store that goes
    // before it is read waits for the reading and keeps nothing of it.
    void copiesAreReadAside()
    {
        StoreFixture f;
        IdSource ids(f.clock);
        qint64 id = 0;
        {
            CalendarStore calendars(*f.store, ids);
            QString error;
            id = calendars.add(QStringLiteral("/tmp/a.ics"), QStringLiteral("A"), &error)->id;
            // The signal's second argument tells whether the text was kept, which is what at(1)
            // reads below.
            QSignalSpy kept(&calendars, &CalendarStore::copyKept);
            calendars.keepCopyAside(id, meeting("Planning", "20260610T080000Z"), QString(),
                                    f.clock.nowMs());
            QTRY_COMPARE(kept.size(), 1);
            QCOMPARE(kept.last().at(1).toBool(), true);
            calendars.keepCopyAside(id, "not a calendar", QString(), f.clock.nowMs());
            QTRY_COMPARE(kept.size(), 2);
            QCOMPARE(kept.last().at(1).toBool(), false);
            // The unreadable text left a failure behind but did not displace the good copy.
            QCOMPARE(titlesOn(calendars, "2026-06-10"), QStringList{u"A: Planning"_qs});
            QVERIFY(!calendars.failureOf(id).isEmpty());
            // Gone before this one is read.
            calendars.keepCopyAside(id, meeting("Retro", "20260610T120000Z"), QString(),
                                    f.clock.nowMs());
        }
        // Gives anything still queued from the destroyed store time to run, so a late write would
        // show up in the check below.
        QTest::qWait(50);
        IdSource later(f.clock);
        CalendarStore calendars(*f.store, later);
        // Unlike loadCopiesAside this loads before it returns, so the titles can be compared at
        // once. "Retro" here would mean that the abandoned text had been stored.
        calendars.loadCopies();
        QCOMPARE(titlesOn(calendars, "2026-06-10"), QStringList{u"A: Planning"_qs});
    }

    // A write that does not land adds and removes nothing.
    void aFailedWriteChangesNothing()
    {
        StoreFixture f;
        IdSource ids(f.clock);
        CalendarStore calendars(*f.store, ids);
        QString error;
        QVERIFY(calendars.add(QStringLiteral("https://example.org/team.ics"),
                              QStringLiteral("Team"), &error));
        // Team has to be stored before writes are refused, so that there is something for the
        // failed remove to leave in place.
        f.refuseWrites();
        QVERIFY(!calendars.add(QStringLiteral("https://example.org/b.ics"), QStringLiteral("B"),
                               &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!calendars.remove(QStringLiteral("Team"), &error));
        // The list in memory has to match the store: neither B added nor Team dropped, although
        // both calls got as far as trying to write.
        QCOMPARE(calendars.subscriptions().size(), 1);
        QCOMPARE(calendars.subscriptions().first().name, QStringLiteral("Team"));
    }

    // A stored list that cannot be read is kept aside before anything is
    // written over it.
    void anUnreadableListIsKeptAside()
    {
        StoreFixture f;
        QVERIFY(f.store->set(CalendarStore::subscriptionsKey, QStringLiteral("{broken")));
        IdSource ids(f.clock);
        CalendarStore calendars(*f.store, ids);
        // A broken list reads as empty instead of stopping the program, which is why the next
        // write would otherwise destroy the old text.
        QVERIFY(calendars.subscriptions().isEmpty());
        QString error;
        // This is the first write to the list, and so the moment when the broken text has to be
        // saved elsewhere.
        QVERIFY(calendars.add(QStringLiteral("/tmp/a.ics"), QStringLiteral("A"), &error));
        bool kept = false;
        for (const KeptAsideEntry& entry : f.store->keptAside()) {
            // Key and text both have to match, so the entry must be this list, kept character for
            // character.
            kept =
                kept || (entry.key == CalendarStore::subscriptionsKey && entry.text == u"{broken");
        }
        QVERIFY(kept);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestCalendarStore)
#include "TestCalendarStore.moc"
