#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/store/StorageKeys.h"
#include "core/today/PomoTally.h"

#include <QJsonDocument>

using namespace hourbloom;

namespace {

Todo todo(const char* json)
{
    return Todo::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Fixed, so that the tests do not depend on the clock. The stored JSON texts below spell out the
// same day and must change along with it.
const QString today = QStringLiteral("2026-12-15");

} // namespace

class TestPomoTally final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatCounts_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("count");
        // The entries of realPomo are added up: 3 + 1 = 4.
        QTest::newRow("ticked tomato boxes")
            << QStringLiteral(R"({"pomoType":"🍅","realPomo":[3,1]})") << qint64(4);
        QTest::newRow("grapes do not count")
            << QStringLiteral(R"({"pomoType":"🍇","realPomo":[3]})") << qint64(0);
        QTest::newRow("cherries do not count")
            << QStringLiteral(R"({"pomoType":"🍒","realPomo":[4]})") << qint64(0);
        QTest::newRow("no type is not a tomato here")
            << QStringLiteral(R"({"realPomo":[2]})") << qint64(0);
        QTest::newRow("nothing ticked")
            << QStringLiteral(R"({"pomoType":"🍅","estPomo":[3]})") << qint64(0);
    }
    void whatCounts()
    {
        QFETCH(QString, json);
        QTEST(PomoTally::countOf({todo(json.toUtf8().constData())}), "count");
    }

    void theAllTimeCountMovesByDifferences()
    {
        StoreFixture f;
        PomoTally tally(*f.store);
        tally.setTodosForDate(today, {todo(R"({"pomoType":"🍅","realPomo":[3]})")});
        QCOMPARE(tally.getPomoCountByDate(today), 3);
        QCOMPARE(tally.globalRealPomo(), 3);
        // The day goes from 3 to 2, so the total moves by -1, from 3 to 2; adding the day's count
        // again would give 5.
        tally.setTodosForDate(today, {todo(R"({"pomoType":"🍅","realPomo":[2]})")});
        QCOMPARE(tally.globalRealPomo(), 2);
        // Another day and back: nothing moves.
        tally.setTodosForDate(QStringLiteral("2026-12-14"), {});
        tally.setTodosForDate(today, {todo(R"({"pomoType":"🍅","realPomo":[2]})")});
        QCOMPARE(tally.globalRealPomo(), 2);
        QCOMPARE(tally.dailyPomos().value(QStringLiteral("2026-12-14")).toObject(),
                 (QJsonObject{{QStringLiteral("count"), 0}, {QStringLiteral("diff"), 0}}));
        // A type change takes the pomodoros off.
        tally.setTodosForDate(today, {todo(R"({"pomoType":"🍇","realPomo":[2]})")});
        // The day falls from 2 to 0, a difference of -2, which brings the total from 2 to 0.
        QCOMPARE(tally.globalRealPomo(), 0);
        QCOMPARE(storedText(*f.store, StorageKeys::GLOBAL_POMO_COUNT), QStringLiteral("0"));

        // A second tally on the same store has nothing but the stored text to go by, so the count
        // and the difference must both have been written.
        PomoTally reopened(*f.store);
        QCOMPARE(reopened.getPomoCountByDate(today), 0);
        QCOMPARE(
            reopened.dailyPomos().value(today).toObject().value(QStringLiteral("diff")).toInt(),
            -2);
    }

    void theDayIsStoredWhenItChanges()
    {
        StoreFixture f;
        PomoTally tally(*f.store);
        const TodoList three{todo(R"({"pomoType":"🍅","realPomo":[3]})")};
        tally.setTodosForDate(today, three);
        tally.setTodosForDate(today, three); // diff goes back to 0: stored
        QVERIFY(
            storedText(*f.store, StorageKeys::DAILY_POMOS)->contains(QLatin1String("\"diff\":0")));
        // The same day again writes the same text, so it is not written.
        QVERIFY(f.store->remove(StorageKeys::DAILY_POMOS).ok());
        tally.setTodosForDate(today, three);
        QVERIFY(!storedText(*f.store, StorageKeys::DAILY_POMOS));
        tally.setTodosForDate(today, {todo(R"({"pomoType":"🍅","realPomo":[4]})")});
        QVERIFY(
            storedText(*f.store, StorageKeys::DAILY_POMOS)->contains(QLatin1String("\"count\":4")));
    }

    void theAllTimeCountNeverGoesNegative()
    {
        StoreFixture f;
        f.put(StorageKeys::GLOBAL_POMO_COUNT, QStringLiteral("2"));
        f.put(StorageKeys::DAILY_POMOS, QStringLiteral(R"({"2026-12-15":{"count":5,"diff":5}})"));
        PomoTally tally(*f.store);
        // The day drops from 5 to 0, and 2 - 5 would be -3; the total stops at 0.
        tally.setTodosForDate(today, {});
        QCOMPARE(tally.globalRealPomo(), 0);
    }

    void storedValues_data()
    {
        QTest::addColumn<QString>("global");
        QTest::addColumn<QString>("daily");
        QTest::addColumn<qint64>("expectedGlobal");
        QTest::addColumn<qint64>("afterThree");
        QTest::addColumn<int>("keptAside");
        // The day already counted 1, so three pomodoros add 2: 42 becomes 44.
        QTest::newRow("as stored")
            << QStringLiteral("42") << QStringLiteral(R"({"2026-12-15":{"count":1,"diff":1}})")
            << qint64(42) << qint64(44) << 0;
        // Read as far as it goes; the whole text is kept, as the next count replaces it.
        QTest::newRow("leading digits")
            << QStringLiteral("12abc") << QString() << qint64(12) << qint64(15) << 1;
        QTest::newRow("not a number")
            << QStringLiteral("many") << QString() << qint64(0) << qint64(3) << 1;
        // The day's whole count is added again: its previous entry was lost.
        QTest::newRow("unreadable days")
            << QStringLiteral("10") << QStringLiteral("{broken") << qint64(10) << qint64(13) << 1;
    }
    void storedValues()
    {
        QFETCH(QString, global);
        QFETCH(QString, daily);
        StoreFixture f;
        f.put(StorageKeys::GLOBAL_POMO_COUNT, global);
        // An empty column means that the key is not stored at all, which differs from storing a
        // text that cannot be read.
        if (!daily.isEmpty()) {
            f.put(StorageKeys::DAILY_POMOS, daily);
        }
        // The rows with unreadable values are expected to warn. The rule stays in force for the
        // tests that run afterwards.
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.tally.warning=false"));
        PomoTally tally(*f.store);
        QTEST(tally.globalRealPomo(), "expectedGlobal");
        tally.setTodosForDate(today, {todo(R"({"pomoType":"🍅","realPomo":[3]})")});
        QTEST(tally.globalRealPomo(), "afterThree");
        // Checked after the new count has been written, so the unreadable text must have outlived
        // its replacement.
        QTEST(int(f.store->keptAside().size()), "keptAside");
    }

    void resets()
    {
        StoreFixture f;
        PomoTally tally(*f.store);
        tally.setTodosForDate(today, {todo(R"({"pomoType":"🍅","realPomo":[3]})")});
        tally.resetAndSetInitial(-4);
        QCOMPARE(tally.globalRealPomo(), 0);
        QCOMPARE(storedText(*f.store, StorageKeys::DAILY_POMOS), QStringLiteral("{}"));
        QVERIFY(tally.getTodosForDate(today).isEmpty());
        tally.setInitialGlobalCount(100);
        QCOMPARE(storedText(*f.store, StorageKeys::GLOBAL_POMO_COUNT), QStringLiteral("100"));
        tally.resetGlobalPomoCount();
        QCOMPARE(tally.globalRealPomo(), 0);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestPomoTally)
#include "TestPomoTally.moc"
