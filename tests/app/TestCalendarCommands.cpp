// The day's plan written as a calendar file from the command line, read back
// as a calendar program would read it.
#include "TestMain.h"
#include "core/calendar/IcsCalendar.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace hourbloom;

namespace {

// What one run of the program left behind. exitCode stays -1 when the run did not finish, so no
// comparison with 0, 1 or 2 can pass by accident.
struct Ran
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Each test starts the real binary as a child process and judges it by exit code, output and
// files. The temporary folders are shared between the tests: initTestCase, which Qt Test runs
// first, fills the store that the export reads, and the plan.json it leaves behind serves later
// tests as a file that is no calendar.
class TestCalendarCommands final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Handed to the child as its runtime folder, so that it does not use the one of the session
    // the tests run in.
    QTemporaryDir m_runtime;
    // Read once, when the object is made, so the imported times and the expected ones lie on the
    // same date even if midnight passes meanwhile.
    QDate m_today = QDate::currentDate();

    // Taken as local time, since the QDateTime is given no zone. today(13, 40) - today(13, 0) is
    // 2'400'000 ms.
    qint64 today(int hour, int minute) const
    {
        return QDateTime(m_today, QTime(hour, minute)).toMSecsSinceEpoch();
    }

    // Starts the binary and blocks until it ends, so the files it wrote can be read as soon as
    // this returns.
    Ran run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The inherited environment is kept and only these entries replaced; data that follows the
        // XDG folders lands in m_home, away from the user's own.
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        // The offscreen platform needs no display, so the tests also run on a machine without one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Switches off the logging categories that begin with "hourbloom.", which keeps their
        // lines out of the stderr text the tests search.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("hourbloom.*=false"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(HOURBLOOM_BINARY), arguments);
        Ran ran;
        // False as well when the binary could not be started. The output is then left empty, and
        // QProcess kills a child still running when it is destroyed.
        if (process.waitForFinished(60'000)) {
            ran.exitCode = process.exitCode();
            ran.out = QString::fromLocal8Bit(process.readAllStandardOutput());
            ran.err = QString::fromLocal8Bit(process.readAllStandardError());
        }
        return ran;
    }

private Q_SLOTS:
    // If a check fails here, Qt Test runs none of the tests, since they would have no plan to work
    // on. The ids are times one minute apart, which keeps them distinct.
    void initTestCase()
    {
        // A to-do of two pomodoros under way, and one done this afternoon.
        const QString todos =
            QStringLiteral("[{\"id\":%1,\"activityTitle\":\"写周报\",\"estPomo\":[2],"
                           "\"realPomo\":[0],\"status\":\"ongoing\",\"priority\":1},"
                           "{\"id\":%2,\"activityTitle\":\"Fix the bug\",\"estPomo\":[1],"
                           "\"realPomo\":[1],\"status\":\"done\",\"startTime\":%3,"
                           "\"doneTime\":%4}]")
                .arg(today(7, 0))
                .arg(today(7, 1))
                .arg(today(13, 0))
                .arg(today(13, 40));
        QFile data(m_home.filePath(QStringLiteral("plan.json")));
        QVERIFY(data.open(QIODevice::WriteOnly));
        // The list goes in as a string holding JSON text, not as a nested array; QJsonDocument
        // escapes the quotes inside it.
        data.write(QJsonDocument(QJsonObject{{QStringLiteral("todayTodo"), todos}}).toJson());
        // Closing flushes the buffered bytes, so the child started next finds the whole file.
        data.close();
        const Ran imported = run({QStringLiteral("--import-data"), data.fileName()});
        QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
    }

    // Checks the export twice over: by the counts the command prints, and by parsing the file and
    // comparing the events of the day.
    void theDayIsWrittenAsACalendar()
    {
        const QString file = m_home.filePath(QStringLiteral("today.ics"));
        const Ran ran = run({QStringLiteral("export-ics"), file});
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        // The ongoing to-do estimates 2 pomodoros and has done 0, which gives the 2 planned; the
        // done one has 1 real pomodoro, which gives the 1 finished.
        QVERIFY2(ran.out.startsWith(QStringLiteral("Wrote 2 planned pomodoros and 1 finished")),
                 qPrintable(ran.out));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QString error;
        const auto calendar = IcsCalendar::parse(written.readAll(), &error);
        QVERIFY2(calendar, qPrintable(error));
        QStringList titles;
        // The range ends at the next local midnight, found by adding a day to the date and not 24
        // hours to the time, so it fits days on which the clocks change.
        for (const CalendarEvent& event : calendar->eventsBetween(
                 today(0, 0), QDateTime(m_today.addDays(1), QTime(0, 0)).toMSecsSinceEpoch())) {
            titles.append(event.title);
            // Finished work keeps its real times, here 40 minutes from 13:00. For planned
            // pomodoros only the length of 25 minutes is checked, not the start.
            if (event.title == u"✓ Fix the bug") {
                QCOMPARE(event.startMs, today(13, 0));
                QCOMPARE(event.endMs, today(13, 40));
            } else {
                QCOMPARE(event.endMs - event.startMs, 25 * 60'000);
            }
        }
        // Sorted so that the order of events does not matter. The title that appears twice shows
        // that each planned pomodoro is an event of its own.
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("✓ Fix the bug"), QStringLiteral("🍅 写周报"),
                                      QStringLiteral("🍅 写周报")}));

        // Another day has nothing planned.
        const Ran other = run({QStringLiteral("export-ics"), QStringLiteral("--day"),
                               m_today.addDays(-3).toString(Qt::ISODate), file});
        // An empty day counts as success. The path is the one written above, so the command also
        // has to accept a file that already exists.
        QCOMPARE(other.exitCode, 0);
        QVERIFY(other.out.startsWith(QStringLiteral("Wrote 0 planned pomodoros and 0 finished")));
    }

    // Calendars are added, listed and removed from the command line; what
    // cannot be a calendar is refused and changes nothing.
    void calendarsAreKept()
    {
        const QString local = m_home.filePath(QStringLiteral("team.ics"));
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\n"
                   "UID:a\r\nSUMMARY:Standup\r\nDTSTART:20260610T080000Z\r\n"
                   "DURATION:PT15M\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        file.close();
        // Written by initTestCase, so it exists and can be read: the refusal has to come from its
        // content.
        const QString notACalendar = m_home.filePath(QStringLiteral("plan.json"));
        // The order matters, as steps build on earlier ones: the second add of Team is refused
        // because the first succeeded, and the second removal of Cloud fails because the first
        // took it away.
        const struct
        {
            QStringList arguments;
            int exitCode;
            const char* said;
        } steps[] = {
            {{QStringLiteral("calendar"), QStringLiteral("add"), local, QStringLiteral("--name"),
              QStringLiteral("Team")},
             0,
             "Added the calendar Team"},
            {{QStringLiteral("calendar"), QStringLiteral("add"),
              QStringLiteral("https://example.org/cal.ics"), QStringLiteral("--name"),
              QStringLiteral("Cloud")},
             0,
             "Added the calendar Cloud"},
            {{QStringLiteral("calendar"), QStringLiteral("add"),
              QStringLiteral("http://example.org/cal.ics"), QStringLiteral("--name"),
              QStringLiteral("Plain")},
             1,
             "https:// only"},
            {{QStringLiteral("calendar"), QStringLiteral("add"), notACalendar,
              QStringLiteral("--name"), QStringLiteral("Json")},
             1,
             "no iCalendar text"},
            {{QStringLiteral("calendar"), QStringLiteral("add"), local, QStringLiteral("--name"),
              QStringLiteral("Team")},
             1,
             "already"},
            {{QStringLiteral("calendar"), QStringLiteral("remove"), QStringLiteral("Cloud")},
             0,
             "Removed the calendar Cloud"},
            {{QStringLiteral("calendar"), QStringLiteral("remove"), QStringLiteral("Cloud")},
             1,
             "no calendar named"},
        };
        // Each step is a process of its own, so what one changed must have been saved for the next
        // to see it.
        for (const auto& [arguments, exitCode, said] : steps) {
            const Ran ran = run(arguments);
            QVERIFY2(ran.exitCode == exitCode, qPrintable(arguments.join(u' ') + ran.err));
            // Both streams are searched together, so the table need not say which one carries the
            // message.
            QVERIFY2(QString(ran.out + ran.err).contains(QString::fromUtf8(said)),
                     qPrintable(ran.out + ran.err));
        }
        const Ran listed = run({QStringLiteral("calendar"), QStringLiteral("list")});
        QCOMPARE(listed.exitCode, 0);
        // The whole output is compared, so a calendar left by a refused step, such as Plain or
        // Json, would show as an extra line.
        QCOMPARE(listed.out, QStringLiteral("Team\t%1\ton\n").arg(local));
    }

    // Exit code 2 goes with command lines that make no sense, 1 with a proper request that fails
    // when the file is written.
    void badRequestsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        const QString file = QStringLiteral("never.ics");
        QTest::newRow("no file") << QStringList{QStringLiteral("export-ics")} << 2
                                 << "takes the file";
        // The date has the right shape but a month 13, so checking the pattern alone would let it
        // through.
        QTest::newRow("not a date")
            << QStringList{QStringLiteral("export-ics"), QStringLiteral("--day"),
                           QStringLiteral("2026-13-01"), file}
            << 2 << "--day takes a date";
        QTest::newRow("a day without export")
            << QStringList{QStringLiteral("--day"), QStringLiteral("2026-12-01")} << 2
            << "--day goes with export-ics";
        // plan.json is a regular file, so nothing can be created below it, whatever rights the
        // user running the test has.
        QTest::newRow("a folder that is a file")
            << QStringList{QStringLiteral("export-ics"), QStringLiteral("plan.json/never.ics")} << 1
            << "nothing was written";
    }
    void badRequestsWriteNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        // Puts file names into the temporary folder: never.ics becomes a path in m_home. The
        // command export-ics ends in "-ics", not ".ics", and so stays as it is.
        for (QString& argument : arguments) {
            if (argument.endsWith(QStringLiteral(".ics"))) {
                argument = m_home.filePath(argument);
            }
        }
        const Ran ran = run(arguments);
        QCOMPARE(ran.exitCode, exitCode);
        QVERIFY2(ran.err.contains(said), qPrintable(ran.err));
        // No other test uses this name, so finding the file would mean that a refused request
        // wrote it.
        QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("never.ics"))));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestCalendarCommands)
#include "TestCalendarCommands.moc"
