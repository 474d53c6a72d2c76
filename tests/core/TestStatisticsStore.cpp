/*
 * Checks a click log that lives in a key-value store, and a separate set of panel flags. The log
 * cases record clicks against a clock they move by hand, then look at the live object, at the
 * stored text, or at another StatisticsStore opened on the same store. Click ids count up from 1,
 * and the last one used is stored beside the clicks.
 */
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/review/StatisticsStore.h"
#include "core/shell/UiStore.h"
#include "core/store/StorageKeys.h"

using namespace hourbloom;

class TestStatisticsStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pressesGetRunningIdsAndTheirMoments()
    {
        StoreFixture f;
        StatisticsStore log(*f.store, f.clock);
        for (int i = 1; i <= 10; ++i) {
            f.clock.advanceMs(1500);
            log.recordClick(i % 2 ? QStringLiteral("Work") : QStringLiteral("Squash"));
        }
        QCOMPARE(log.clicks().size(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(log.clicks()[i].id, i + 1);
            // The clock moves before each press and not after the last, so click 10 (i = 9)
            // carries the current time and click 1 (i = 0) lies 9 * 1500 = 13500 ms before it.
            QCOMPARE(log.clicks()[i].timestamp, f.clock.nowMs() - (9 - i) * 1500);
        }
        QCOMPARE(log.lastId(), 10);
        // Checking only the start and the end pins the field order and compact form without
        // spelling out ten timestamps.
        QVERIFY(storedText(*f.store, StorageKeys::STATISTICS)
                    ->startsWith(QStringLiteral(
                        "{\"clicks\":[{\"id\":1,\"label\":\"Work\",\"timestamp\":")));
        QVERIFY(storedText(*f.store, StorageKeys::STATISTICS)
                    ->endsWith(QStringLiteral("],\"lastId\":10}")));
    }

    void clearingRestartsTheIdsAndIsKept()
    {
        StoreFixture f;
        {
            // This log is gone before the next one opens, so what the second shows was read from
            // the store.
            StatisticsStore log(*f.store, f.clock);
            log.recordClick(QStringLiteral("Break"));
            log.recordClick(QStringLiteral("Stop"));
        }
        StatisticsStore reopened(*f.store, f.clock);
        QCOMPARE(reopened.clicks().size(), 2);
        QCOMPARE(reopened.clicks()[1].label, QStringLiteral("Stop"));
        // Clearing resets the counter as well as the list: the next click gets id 1, not 3.
        reopened.clearClicks();
        reopened.recordClick(QStringLiteral("Work"));
        QCOMPARE(reopened.clicks().size(), 1);
        QCOMPARE(reopened.clicks()[0].id, 1);
        // Opened while the previous log is still alive, so the clearing and the new click must
        // already have been written.
        StatisticsStore again(*f.store, f.clock);
        QCOMPARE(again.clicks().size(), 1);
        QCOMPARE(again.lastId(), 1);
    }

    void anUnreadableLogStartsEmptyAndIsKeptAside()
    {
        StoreFixture f;
        // The JSON breaks off inside the first click and cannot be parsed.
        f.put(StorageKeys::STATISTICS, QStringLiteral("{\"clicks\":[{\"id\":1,"));
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^加载数据时出错: ")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("kept in table kept_aside")));
        StatisticsStore log(*f.store, f.clock);
        QVERIFY(log.clicks().isEmpty());
        log.recordClick(QStringLiteral("Work"));
        // Counted after a further click: the broken text was set aside once, and the later write
        // added no second copy.
        QCOMPARE(f.store->keptAside().size(), 1);
    }

    void panelFlags()
    {
        UiStore flags;
        QVERIFY(flags.showPomodoroPanel() && flags.showTodayPanel() && flags.showTaskPanel() &&
                flags.showActivityPanel() && flags.showSchedulePanel());
        flags.togglePanel(QStringLiteral("today"));
        QVERIFY(!flags.showTodayPanel());
        // The getter and the lookup by key must agree on the same flag.
        QVERIFY(!flags.panelFlag(QStringLiteral("today")));
        QTest::ignoreMessage(QtWarningMsg,
                             "Unknown panel key received by useUIStore.togglePanel: calendar");
        flags.togglePanel(QStringLiteral("calendar"));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestStatisticsStore)
#include "TestStatisticsStore.moc"
