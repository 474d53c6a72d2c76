/*
 * Checks the conversions between moments in milliseconds and local days, clock times and date
 * texts, above all around daylight-saving changes. Most tests take rows of data, set the row's
 * time zone for the length of the test, and compare the result with a moment written with its own
 * UTC offset. Those expected moments therefore do not depend on the zone of the machine. The zone
 * has to be set before a tested function runs or a DayClock or LocalTimes is built, since they
 * work in the local zone. Where two ways lead to the same answer, such as a time text read
 * directly or through DayClock, both are checked against one expectation.
 */
#include "TestMain.h"
#include "TimeZone.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"
#include "core/common/DayClock.h"
#include "core/common/LocalTimes.h"

using namespace hourbloom;

class TestDateHelpers final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayStart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("timestamp");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("Shanghai evening")
            << QByteArray("Asia/Shanghai") << at("2026-12-15T23:59:59+08:00")
            << at("2026-12-15T00:00:00+08:00");
        QTest::newRow("Shanghai midnight stays")
            << QByteArray("Asia/Shanghai") << at("2026-12-15T00:00:00+08:00")
            << at("2026-12-15T00:00:00+08:00");
        // Noon is only 11 hours after midnight on this day, as the hour from 02:00 is skipped.
        // Taking 12 hours off would land at 23:00 on the day before.
        QTest::newRow("Berlin spring-forward day")
            << QByteArray("Europe/Berlin") << at("2026-03-29T12:00:00+02:00")
            << at("2026-03-29T00:00:00+01:00");
        // The second 02:30 comes three and a half hours after midnight, and midnight still has the
        // summer offset. The offset of the given moment must not be used for the start of its day.
        QTest::newRow("Berlin fall-back day, second 02:30")
            << QByteArray("Europe/Berlin") << at("2026-10-25T02:30:00+01:00")
            << at("2026-10-25T00:00:00+02:00");
        // 03:00 UTC on the 16th is 22:00 on the 15th in New York, so cutting at the UTC day would
        // give the wrong date.
        QTest::newRow("New York, UTC already the next day")
            << QByteArray("America/New_York") << at("2026-12-16T03:00:00Z")
            << at("2026-12-15T00:00:00-05:00");
    }
    void dayStart()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, timestamp);
        QFETCH(qint64, expected);
        // Stays in force until the function returns, so it also covers the second check with the
        // clock.
        const ScopedTimeZone timeZone(zone);
        QCOMPARE(dates::getDayStart(timestamp), expected);
        // 0 means now.
        const ManualClock clock(timestamp);
        // The clock stands at the row's moment, so both forms must agree.
        QCOMPARE(dates::getDayStart(clock, 0), expected);
    }

    // The result is the midnight of the day reached, whatever the time of day given. Days are
    // counted on the calendar, not as 24 hours.
    void addDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("timestamp");
        QTest::addColumn<int>("days");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("into the 23-hour day")
            << QByteArray("Europe/Berlin") << at("2026-03-28T15:00:00+01:00") << 1
            << at("2026-03-29T00:00:00+01:00");
        // 24 hours after this midnight it is already 01:00 on the 30th, as the day has only 23.
        QTest::newRow("across the 23-hour day")
            << QByteArray("Europe/Berlin") << at("2026-03-29T00:00:00+01:00") << 1
            << at("2026-03-30T00:00:00+02:00");
        // 24 hours after this midnight it is 23:00 on the same day, so a fixed length would not
        // reach the 26th at all.
        QTest::newRow("across the 25-hour day")
            << QByteArray("Europe/Berlin") << at("2026-10-25T00:00:00+02:00") << 1
            << at("2026-10-26T00:00:00+01:00");
        // Goes back from the start of the 26th, not from 08:00. Taking 24 hours off that midnight
        // would give 01:00 on the 25th.
        QTest::newRow("back across the 25-hour day")
            << QByteArray("Europe/Berlin") << at("2026-10-26T08:00:00+01:00") << -1
            << at("2026-10-25T00:00:00+02:00");
        QTest::newRow("over the year's end")
            << QByteArray("Asia/Shanghai") << at("2026-12-31T09:00:00+08:00") << 1
            << at("2027-01-01T00:00:00+08:00");
        // 2028 is a leap year, so the day before 1 March is the 29th.
        QTest::newRow("back over a leap day")
            << QByteArray("Asia/Shanghai") << at("2028-03-01T09:00:00+08:00") << -1
            << at("2028-02-29T00:00:00+08:00");
    }
    void addDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, timestamp);
        QFETCH(int, days);
        QFETCH(qint64, expected);
        const ScopedTimeZone timeZone(zone);
        QCOMPARE(dates::addDaysToDayStart(timestamp, days), expected);
    }

    void timeString_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("day");
        QTest::addColumn<qint64>("expected"); // -1: not a clock time
        const QByteArray berlin("Europe/Berlin");
        // Evening moments, to show that the day may be given by any moment in it and not only by
        // its start.
        const qint64 springDay = at("2026-03-29T18:00:00+02:00");
        const qint64 fallDay = at("2026-10-25T18:00:00+01:00");
        QTest::newRow("plain time")
            << berlin << QStringLiteral("09:30") << springDay << at("2026-03-29T09:30:00+02:00");
        // The end of the day lies 23 hours after its start here, so it has to be found as the next
        // date's midnight.
        QTest::newRow("24:00 is the next midnight")
            << berlin << QStringLiteral("24:00") << springDay << at("2026-03-30T00:00:00+02:00");
        // The clock jumps from 02:00 to 03:00, so 02:30 does not exist. Read with the offset
        // before the jump it is 01:30 UTC, which the clock shows as 03:30.
        QTest::newRow("inside the skipped hour moves forward")
            << berlin << QStringLiteral("02:30") << springDay << at("2026-03-29T03:30:00+02:00");
        // 02:30 occurs at 00:30 UTC and again at 01:30 UTC; the earlier one, still at +02:00, is
        // wanted.
        QTest::newRow("the repeated hour takes its first pass")
            << berlin << QStringLiteral("02:30") << fallDay << at("2026-10-25T02:30:00+02:00");
        QTest::newRow("midnight of the long day")
            << berlin << QStringLiteral("00:00") << fallDay << at("2026-10-25T00:00:00+02:00");
        QTest::newRow("single-digit hour")
            << QByteArray("Asia/Shanghai") << QStringLiteral("7:05")
            << at("2026-12-15T12:00:00+08:00") << at("2026-12-15T07:05:00+08:00");
        QTest::newRow("an ordinary day")
            << berlin << QStringLiteral("21:45") << at("2026-12-15T01:00:00+01:00")
            << at("2026-12-15T21:45:00+01:00");
        QTest::newRow("blanks around")
            << berlin << QStringLiteral(" 21:45 ") << at("2026-12-15T01:00:00+01:00")
            << at("2026-12-15T21:45:00+01:00");
        QTest::newRow("24:00 of an ordinary day")
            << berlin << QStringLiteral("24:00") << at("2026-12-15T23:00:00+01:00")
            << at("2026-12-16T00:00:00+01:00");
        QTest::newRow("minutes past 59")
            << berlin << QStringLiteral("10:60") << springDay << qint64(-1);
        // Hour 24 is taken only with zero minutes, as the name for the end of the day.
        QTest::newRow("past 24:00") << berlin << QStringLiteral("24:30") << springDay << qint64(-1);
        QTest::newRow("not a time") << berlin << QStringLiteral("noon") << springDay << qint64(-1);
        QTest::newRow("empty") << berlin << QString() << springDay << qint64(-1);
    }
    void timeString()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(qint64, day);
        QFETCH(qint64, expected);
        const ScopedTimeZone timeZone(zone);
        const std::optional<qint64> result = dates::timeStringToTimestamp(text, day);
        // A text that is no clock time gives no value, written as -1 in the data. No row expects a
        // real time there, so the two cannot be confused.
        QCOMPARE(result.value_or(-1), expected);
        // The day clock reads every text the same way.
        QCOMPARE(DayClock(day).at(text).value_or(-1), expected);
    }

    void formatting_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("timestamp");
        QTest::addColumn<QString>("hourMinute");
        QTest::addColumn<QString>("shortDateTime");
        QTest::addColumn<QString>("anyDate");
        QTest::newRow("Shanghai") << QByteArray("Asia/Shanghai") << at("2026-01-05T07:04:00+08:00")
                                  << QStringLiteral("07:04") << QStringLiteral("26-01-05 07:04")
                                  << QStringLiteral("2026-01-05");
        QTest::newRow("Berlin, summer time")
            << QByteArray("Europe/Berlin") << at("2026-07-01T21:59:00Z") << QStringLiteral("23:59")
            << QStringLiteral("26-07-01 23:59") << QStringLiteral("2026-07-01");
        // The short form takes the last two digits of the year, so 2100 becomes 00; the long form
        // keeps all four.
        QTest::newRow("year 2100 keeps two digits")
            << QByteArray("UTC") << at("2100-02-03T04:05:00Z") << QStringLiteral("04:05")
            << QStringLiteral("00-02-03 04:05") << QStringLiteral("2100-02-03");
    }
    void formatting()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, timestamp);
        const ScopedTimeZone timeZone(zone);
        // QTEST compares with the named column of the current row, which is why these columns are
        // not fetched above.
        QTEST(dates::formatHourMinute(timestamp), "hourMinute");
        QTEST(dates::formatShortDateTime(timestamp), "shortDateTime");
        QTEST(dates::formatAnyDate(timestamp), "anyDate");
        // A missing time is shown as a dash, not as the time of moment zero.
        QCOMPARE(dates::formatHourMinute(std::nullopt), QStringLiteral("-"));
    }

    void anyDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Read as midnight UTC, this date would be 19:00 on the 14th in New York. A text without a
        // time must keep its date unconverted.
        QTest::newRow("a bare date is that day in any zone")
            << QStringLiteral("2026-12-15") << QStringLiteral("2026-12-15");
        // With a time and an offset the text names a moment: 22:00 on the 15th in New York.
        QTest::newRow("a UTC instant is the local day")
            << QStringLiteral("2026-12-16T03:00:00Z") << QStringLiteral("2026-12-15");
        QTest::newRow("not a date") << QStringLiteral("tomorrow") << QString();
    }
    void anyDateText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const ScopedTimeZone timeZone("America/New_York");
        // A text that is no date gives an empty text. The explicit view picks the overload for
        // texts, beside those for moments and for dates.
        QCOMPARE(dates::formatAnyDate(QStringView(text)), expected);
        QCOMPARE(dates::formatAnyDate(QDate(2027, 1, 1)), QStringLiteral("2027-01-01"));
    }

    // Without a date the clock's local day is used; a given date wins over the clock.
    void dateOrToday()
    {
        const ScopedTimeZone timeZone("Asia/Shanghai");
        const ManualClock clock(at("2026-12-15T23:30:00+08:00"));
        QCOMPARE(dates::formatDateOrToday(clock), QStringLiteral("2026-12-15"));
        QCOMPARE(dates::formatDateOrToday(clock, QDate(2026, 2, 3)), QStringLiteral("2026-02-03"));
    }

    // Many moments with one look at the zone agree with the C library's local
    // time, across daylight-saving changes (whole and half hours) and in zones
    // east and west.
    void localTimesAgreeWithTheLocalClock_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("moment");
        // The moments sit on both sides of a change. Berlin goes from 01:59:59 to 03:00 at 01:00
        // UTC in March. Lord Howe goes back by half an hour: 14:59 UTC is 01:59, 15:00 UTC is
        // 01:30, 15:29 UTC is 01:59 again and 15:31 UTC is 02:01, so the hour stays 1 for longer
        // and an offset in whole hours would fail.
        const QList<std::pair<QByteArray, QList<const char*>>> cases{
            {"Europe/Berlin",
             {"2026-03-29T00:59:59Z", "2026-03-29T01:00:00Z", "2026-10-25T00:30:00Z",
              "2026-10-25T01:30:00Z", "2026-12-31T23:30:00Z"}},
            {"America/New_York",
             {"2026-03-08T06:59:00Z", "2026-03-08T07:00:00Z", "2026-11-01T05:30:00Z",
              "2026-11-01T06:30:00Z"}},
            {"Asia/Shanghai", {"2026-12-15T15:59:59Z", "2026-12-15T16:00:00Z"}},
            {"Australia/Lord_Howe",
             {"2026-04-04T14:59:00Z", "2026-04-04T15:00:00Z", "2026-04-04T15:29:00Z",
              "2026-04-04T15:31:00Z"}},
        };
        for (const auto& [zone, moments] : cases) {
            for (const char* moment : moments) {
                // Zone and moment together make the row name, so a failure tells which pair it
                // was.
                QTest::addRow("%s %s", zone.constData(), moment)
                    << zone << QString::fromLatin1(moment);
            }
        }
    }
    void localTimesAgreeWithTheLocalClock()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, moment);
        const ScopedTimeZone inZone(zone);
        // The text ends in Z, so the milliseconds are the same in any zone; only the reading of
        // them below is local.
        const qint64 ms = QDateTime::fromString(moment, Qt::ISODate).toMSecsSinceEpoch();
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
        // Built after the zone is set, and only then asked. One built earlier could hold the rules
        // of another zone.
        const LocalTimes times;
        QCOMPARE(times.date(ms), local.date());
        QCOMPARE(times.hour(ms), local.time().hour());
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestDateHelpers)
#include "TestDateHelpers.moc"
