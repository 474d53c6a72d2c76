#include "TestMain.h"
#include "common/Clock.h"
#include "common/IdSource.h"

using namespace hourbloom;

class TestIdSource final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idsFollowTheClockAndNeverRepeat()
    {
        ManualClock clock(1'000);
        IdSource ids(clock);
        QCOMPARE(ids.next(), 1'000);
        // Same millisecond, then a clock that steps back: still strictly rising.
        QCOMPARE(ids.next(), 1'001);
        clock.setNowMs(500);
        QCOMPARE(ids.next(), 1'002);
        clock.setNowMs(5'000);
        QCOMPARE(ids.next(), 5'000);
    }

    void reservedIdsAreSkipped()
    {
        ManualClock clock(1'000);
        IdSource ids(clock);
        ids.reserveUpTo(2'000);
        QCOMPARE(ids.next(), 2'001);
        ids.reserveUpTo(10); // lower reservations change nothing
        QCOMPARE(ids.next(), 2'002);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestIdSource)
#include "TestIdSource.moc"
