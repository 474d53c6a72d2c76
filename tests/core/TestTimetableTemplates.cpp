/*
 * Checks the functions that load, edit and save the list of time blocks making up a day's
 * template. Loading yields the built-in blocks until a list has been saved, and a reset brings
 * them back. The edits work in place on a list in memory, so nothing is stored until save is
 * called. Most tests build a short list from written spans, make one edit and compare the
 * resulting times, since changing one row can move its neighbours.
 */
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/dayplan/TimetableTemplates.h"
#include "core/store/StorageKeys.h"

using namespace hourbloom;

namespace {

// "living 06:00-09:00, working 09:00-12:00" from rows.
QString shape(const TimetableBlocks& rows)
{
    // Categories and ids are left out, so comparing two shapes checks the times alone.
    QStringList parts;
    for (const TimetableBlock& b : rows) {
        parts.append(QStringLiteral("%1-%2").arg(b.start, b.end));
    }
    return parts.join(QStringLiteral(", "));
}

// Expects two-digit hours: from "09:00-12:00" the first five characters are the start, and what
// follows the dash at index 5 is the end. The ids count up from 1, which the id checks rely on.
TimetableBlocks rows(const QStringList& spans)
{
    TimetableBlocks result;
    int id = 0;
    for (const QString& span : spans) {
        result.append(
            {QString::number(++id), QStringLiteral("working"), span.left(5), span.mid(6)});
    }
    return result;
}

} // namespace

class TestTimetableTemplates final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultsApplyUntilTheFirstEdit()
    {
        StoreFixture f;
        TimetableBlocks work = timetable::load(*f.store, timetable::workType);
        QCOMPARE(work.size(), 12);
        QCOMPARE(work.first().start, QStringLiteral("06:00"));
        QCOMPARE(work.last().category, QStringLiteral("sleeping"));
        QCOMPARE(work.last().end, QStringLiteral("24:00"));
        QCOMPARE(shape(timetable::load(*f.store, timetable::entertainmentType)),
                 QStringLiteral("00:00-09:00, 09:00-22:00, 22:00-24:00"));
        // Loading the defaults must not write them to the store.
        QVERIFY(storedKeys(*f.store).isEmpty());

        // The first default row is "living", so this is a real change, and the check after the
        // reset can tell the two lists apart.
        timetable::changeCategory(work, 0, QStringLiteral("sleeping"));
        QVERIFY(timetable::save(*f.store, timetable::workType, work));
        // Only the edited type gets a key; the other one stays on its defaults.
        QCOMPARE(storedKeys(*f.store), QStringList{QStringLiteral("myScheduleBlocks_work")});
        QCOMPARE(timetable::load(*f.store, timetable::workType), work);

        QCOMPARE(timetable::reset(*f.store, timetable::workType),
                 timetable::defaults(timetable::workType));
        QCOMPARE(timetable::load(*f.store, timetable::workType).first().category,
                 QStringLiteral("living"));
    }

    void addingRows_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        // A new row starts where the last one ends and lasts two hours, here 19:30 to 21:30.
        QTest::newRow("after 19:30")
            << QStringList{QStringLiteral("17:30-19:30")} << QStringLiteral("19:30-21:30");
        // From 20:00 the new row takes the whole rest of the day instead of ending at 22:00.
        QTest::newRow("after 20:00")
            << QStringList{QStringLiteral("17:30-20:00")} << QStringLiteral("20:00-24:00");
        // Two hours would run to 24:30, so the row ends with the day.
        QTest::newRow("after 22:30")
            << QStringList{QStringLiteral("17:30-22:30")} << QStringLiteral("22:30-24:00");
        QTest::newRow("an empty list") << QStringList{} << QStringLiteral("00:00-02:00");
    }
    void addingRows()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        TimetableBlocks list = rows(before);
        QVERIFY(timetable::addRow(list));
        QCOMPARE(QStringLiteral("%1-%2").arg(list.last().start, list.last().end), added);
        // The rows built for the test are "working", so this category can only come from addRow.
        QCOMPARE(list.last().category, QStringLiteral("living"));
        QCOMPARE(list.last().id, QString::number(before.size() + 1));
    }

    void aFullDayTakesNoMoreRows()
    {
        TimetableBlocks list = rows({QStringLiteral("00:00-24:00")});
        // The last row already ends at 24:00, which leaves no time for another.
        QVERIFY(!timetable::canAddRow(list));
        QVERIFY(!timetable::addRow(list));
        QVERIFY(timetable::deleteRow(list));
        // The first delete emptied the list, and an empty list has nothing to delete.
        QVERIFY(!timetable::deleteRow(list));
    }

    void startChanges_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("expected");
        const QString base = QStringLiteral("09:00-12:00, 12:00-13:00, 13:00-15:00");
        // Row 2 cannot start before row 1 does, so 08:00 becomes 12:00. Row 1 then ends at 12:00
        // too and is left with no length, but it is not removed.
        QTest::newRow("earlier than the previous start is clamped")
            << 2 << QStringLiteral("08:00")
            << QStringLiteral("09:00-12:00, 12:00-12:00, 12:00-15:00");
        QTest::newRow("the previous row ends where this one starts")
            << 1 << QStringLiteral("11:30")
            << QStringLiteral("09:00-11:30, 11:30-13:00, 13:00-15:00");
        // There is no row before it whose end would have to follow.
        QTest::newRow("the first row moves alone")
            << 0 << QStringLiteral("08:00")
            << QStringLiteral("08:00-12:00, 12:00-13:00, 13:00-15:00");
    }
    void startChanges()
    {
        QFETCH(int, row);
        QFETCH(QString, time);
        TimetableBlocks list = rows({QStringLiteral("09:00-12:00"), QStringLiteral("12:00-13:00"),
                                     QStringLiteral("13:00-15:00")});
        timetable::changeStart(list, row, time);
        QTEST(shape(list), "expected");
    }

    void endChanges_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("expected");
        // Row 1 lay wholly before 15:00, so both its times are pushed there and it becomes empty.
        // Row 2 only starts later, as its end of 15:15 is still ahead.
        QTest::newRow("later rows follow")
            << 0 << QStringLiteral("15:00")
            << QStringLiteral("09:00-15:00, 15:00-15:00, 15:00-15:15");
        // The end is held at the row's own start, 13:00, and the next row moves up to close the
        // gap.
        QTest::newRow("before its start makes the row empty")
            << 1 << QStringLiteral("12:00")
            << QStringLiteral("09:00-13:00, 13:00-13:00, 13:00-15:15");
        QTest::newRow("a shorter row pulls the next start")
            << 1 << QStringLiteral("13:30")
            << QStringLiteral("09:00-13:00, 13:00-13:30, 13:30-15:15");
    }
    void endChanges()
    {
        QFETCH(int, row);
        QFETCH(QString, time);
        TimetableBlocks list = rows({QStringLiteral("09:00-13:00"), QStringLiteral("13:00-14:00"),
                                     QStringLiteral("14:00-15:15")});
        timetable::changeEnd(list, row, time);
        QTEST(shape(list), "expected");
    }

    void nextIdFollowsTheLargest()
    {
        TimetableBlocks list = rows({QStringLiteral("09:00-10:00")});
        // With a single row whose id is 12, an id taken from the number of rows would be 2; the
        // expected 13 shows that the largest id counts.
        list[0].id = QStringLiteral("12");
        QCOMPARE(timetable::nextId(list), QStringLiteral("13"));
        QCOMPARE(timetable::nextId({}), QStringLiteral("1"));
    }

    void anUnreadableTemplateFallsBackToTheDefault()
    {
        StoreFixture f;
        f.put(StorageKeys::timetableKey(timetable::workType), QStringLiteral("[{\"id\":"));
        // Both messages have to be announced before the load that logs them, and the test fails if
        // either does not come.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^加载数据时出错: ")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("kept in table kept_aside")));
        QCOMPARE(timetable::load(*f.store, timetable::workType),
                 timetable::defaults(timetable::workType));
        // The unreadable text is set aside in the store, not lost, when the defaults take its
        // place.
        QCOMPARE(f.store->keptAside().size(), 1);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestTimetableTemplates)
#include "TestTimetableTemplates.moc"
