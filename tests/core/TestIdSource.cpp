/*
 * Checks how IdSource turns clock time into ids: the current millisecond when that is free,
 * otherwise one more than the last id. Reserving a stored id moves the next id past it, unless the
 * stored one is implausible for the clock. Every case fixes a ManualClock at a known instant, so
 * the expected ids are exact numbers.
 */
#include "TestMain.h"
#include "core/common/Clock.h"
#include "core/common/IdSource.h"

using namespace hourbloom;

namespace {
constexpr qint64 now = 1'765'800'000'000; // 2025-12-15
constexpr qint64 day = 24 * 3600 * 1000;
} // namespace

class TestIdSource final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idsFollowTheClockAndNeverRepeat()
    {
        ManualClock clock(now);
        IdSource ids(clock);
        QCOMPARE(ids.next(), now);
        // Same millisecond, then a clock that steps back: still strictly rising.
        QCOMPARE(ids.next(), now + 1);
        clock.setNowMs(now - 500);
        QCOMPARE(ids.next(), now + 2);
        clock.setNowMs(now + 5'000);
        QCOMPARE(ids.next(), now + 5'000);
    }

    void reservations_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<qint64>("next");
        QTest::newRow("an id made a moment ago") << now + 2'000 << now + 2'001;
        // Being below the clock, the reserved id changes nothing: the larger of now and stored + 1
        // is now.
        QTest::newRow("an older id") << now - day << now;
        QTest::newRow("made on a clock a month ahead") << now + 30 * day << now + 30 * day + 1;
        // Ids no clock of ours made leave the clock in charge, so new todos
        // still belong to today.
        QTest::newRow("far in the future") << qint64(9'000'000'000'000'000'000) << now;
        // Reservations still hold at 30 days ahead and are dropped at 367.
        QTest::newRow("over a year ahead") << now + 367 * day << now;
        QTest::newRow("before 2000") << qint64(1'000) << now;
        QTest::newRow("negative") << qint64(-5) << now;
    }

    void reservations()
    {
        QFETCH(qint64, stored);
        QFETCH(qint64, next);
        ManualClock clock(now);
        IdSource ids(clock);
        ids.reserveUpTo(stored);
        QCOMPARE(ids.next(), next);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestIdSource)
#include "TestIdSource.moc"
