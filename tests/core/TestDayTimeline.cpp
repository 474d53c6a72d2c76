#include "DayPlanFixture.h"
#include "TestMain.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/SegmentStore.h"
#include "core/dayplan/TimelineDrag.h"
#include "core/dayplan/TimelineScale.h"
#include "core/dayplan/TimetableTemplates.h"

#include <QSignalSpy>

using namespace hourbloom;
using namespace dayplan_fixture;

namespace {

// Category names as they stand in timetable blocks and in the segments built from them; the tests
// compare them as text.
const QString working = QStringLiteral("working");
const QString living = QStringLiteral("living");

// Turns moments into local clock texts, so it must be called while the zone under test is still
// set.
QStringList hours(const QList<qint64>& ticks)
{
    QStringList out;
    for (qint64 t : ticks) {
        out.append(hm(t));
    }
    return out;
}

} // namespace

// The member below keeps one zone for the life of the test object, so days and clock times mean
// the same in all tests. A row that needs another zone sets its own inside the test.
class TestDayTimeline final : public QObject
{
    Q_OBJECT

    const ScopedTimeZone m_zone{"Asia/Shanghai"};

private Q_SLOTS:

    void scaleOfTheDefaultDay()
    {
        const qint64 day = dayOf("2026-12-15");
        const timeline::TimeRange range =
            timeline::timeRange(day, timetable::defaults(timetable::workType));
        QCOMPARE(range, (timeline::TimeRange{clockOn(day, "06:00"), clockOn(day, "24:00")}));
        // 18 hours in 400 - 50 pixels.
        const double scale = timeline::pxPerMinute(range, 400);
        // 350 pixels over 1080 minutes is about 0.324 pixels a minute. 15:00 lies 540 minutes
        // after the start and so halfway down, at 175 pixels.
        QCOMPARE(scale, 350.0 / (18 * 60));
        QCOMPARE(timeline::yOf(clockOn(day, "15:00"), range, scale), 9 * 60 * scale);
        const QStringList ticks = hours(timeline::hourTicks(range));
        // 18 hours have 19 ticks, as both ends fall on a whole hour and both are marked.
        QCOMPARE(ticks.size(), 19);
        QCOMPARE(ticks.first(), QStringLiteral("06:00"));
        QCOMPARE(timeline::hourTicks(range).last(), range.end);
    }

    // Without blocks there is no first start or last end. The range stays at its default, and the
    // scale must be 0 instead of a division by a length of zero minutes.
    void emptyTimetableCollapses()
    {
        const timeline::TimeRange range = timeline::timeRange(dayOf("2026-12-15"), {});
        QCOMPARE(range, timeline::TimeRange{});
        QCOMPARE(timeline::pxPerMinute(range, 400), 0.0);
        QVERIFY(timeline::hourTicks(range).isEmpty());
    }

    void hourTicks_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("ticks");
        // The first tick is the first whole hour not before the start, and the last is not after
        // the end: 06:30 to 09:10 gives 07:00, 08:00 and 09:00.
        QTest::newRow("starting between hours")
            << QByteArray("Asia/Shanghai") << QByteArray("2026-12-15") << "06:30"
            << "09:10"
            << "07:00 08:00 09:00";
        // Kolkata is five and a half hours ahead, so 06:00 there is 00:30 UTC. Ticks rounded to
        // whole UTC hours would stand at half past.
        QTest::newRow("a half-hour zone keeps local hours")
            << QByteArray("Asia/Kolkata") << QByteArray("2026-12-15") << "06:00"
            << "08:00"
            << "06:00 07:00 08:00";
        // 02:00 does not exist on this day: 01:00 to 04:00 lasts two hours and has three ticks.
        QTest::newRow("spring forward: 23 hours")
            << QByteArray("Europe/Berlin") << QByteArray("2026-03-29") << "01:00"
            << "04:00"
            << "01:00 03:00 04:00";
        // The same clock times last four hours here, so there are five ticks, two of them with the
        // same text but an hour apart.
        QTest::newRow("fall back: 02:00 twice")
            << QByteArray("Europe/Berlin") << QByteArray("2026-10-25") << "01:00"
            << "04:00"
            << "01:00 02:00 02:00 03:00 04:00";
    }
    void hourTicks()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, date);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, ticks);
        const ScopedTimeZone timeZone(zone);
        const qint64 day = dayOf(date.constData());
        // A single block is enough, as the range runs from its start to its end. Its category
        // plays no part in the ticks.
        const TimetableBlocks blocks{{QStringLiteral("1"), living, from, to}};
        QCOMPARE(
            hours(timeline::hourTicks(timeline::timeRange(day, blocks))).join(QLatin1Char(' ')),
            ticks);
    }

    // k counts places among the work segments of one category, from 0, and not positions in the
    // whole list of segments.
    void dropTargetsFollowTheCategory_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("k");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("tomato on working time") << "🍅" << working << 2 << true;
        QTest::newRow("cherry on working time") << "🍒" << working << 0 << true;
        QTest::newRow("grape on living time") << "🍇" << living << 1 << true;
        QTest::newRow("grape on working time") << "🍇" << working << 1 << false;
        QTest::newRow("tomato on living time") << "🍅" << living << 1 << false;
        // The default day has fewer than 23 working segments, so this place does not exist.
        QTest::newRow("past the last segment") << "🍅" << working << 22 << false;
        QTest::newRow("over no segment") << "🍅" << QString() << 0 << false;
    }
    void dropTargetsFollowTheCategory()
    {
        QFETCH(QString, type);
        QFETCH(QString, category);
        QFETCH(int, k);
        QFETCH(bool, accepted);
        const qint64 day = dayOf("2026-12-15");
        const PomodoroSegments segments =
            segments::buildPomodoroSegments(day, timetable::defaults(timetable::workType), {});
        const TodoList todos{todo(1, "X", type.toUtf8().constData(), {1})};
        const TodoSegments planned = segments::allocateTodoSegments(day, todos, segments);

        TimelineDrag drag;
        drag.press(planned.first());
        QVERIFY(drag.isRunning());
        drag.hover(todos, segments, category, k);
        QCOMPARE(drag.target().has_value(), accepted);
        const std::optional<TimelineDrag::Drop> drop = drag.release(todos);
        QVERIFY(!drag.isRunning());
        QCOMPARE(drop.has_value(), accepted);
        QCOMPARE(drag.dragMap().isEmpty(), !accepted);
        if (accepted) {
            // The k-th work segment of the category, as its place and as its index.
            QCOMPARE(drop->positionIndex, k);
            const qsizetype index = *drag.dragMap().value(1);
            QCOMPARE(segments[index].category, category);
            QVERIFY(segments[index].isWork());
            // Turning the index back into a place must give the k that was hovered.
            QCOMPARE(segments::positionIndexOf(todos.first(), index, segments), k);
        }
    }

    void dropsMayNotOverlapPlacedTodos_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("accepted");
        // The other todo holds place 4 with one pomodoro; this one needs two.
        QTest::newRow("ending on it") << 3 << false;
        QTest::newRow("on it") << 4 << false;
        QTest::newRow("just after it") << 5 << true;
        QTest::newRow("just before it") << 2 << true;
    }
    void dropsMayNotOverlapPlacedTodos()
    {
        QFETCH(int, position);
        QFETCH(bool, accepted);
        const qint64 day = dayOf("2026-12-15");
        const PomodoroSegments segments =
            segments::buildPomodoroSegments(day, timetable::defaults(timetable::workType), {});
        Todo placed = todo(1, "P", "🍅", {1});
        placed.positionIndex.set(4);
        // A grape placed at the same number lives on other segments.
        Todo grape = todo(3, "G", "🍇", {3});
        // Always the very place dropped on, so comparing numbers without regard to the category
        // would refuse the accepted rows too.
        grape.positionIndex.set(position);
        const TodoList todos{placed, todo(2, "M", "🍅", {2}), grape};
        TimelineDrag drag;
        drag.press(segments::allocateTodoSegments(day, {todos[1]}, segments).first());
        drag.hover(todos, segments, working, position);
        const std::optional<TimelineDrag::Drop> drop = drag.release(todos);
        QCOMPARE(drop.has_value(), accepted);
        QCOMPARE(drag.dragMap().contains(2), accepted);
        if (accepted) {
            QCOMPARE(drop->todoId, 2);
            QCOMPARE(drop->positionIndex, position);
        }
    }

    void aTodoGoneDuringTheDragIsLeftAlone()
    {
        const qint64 day = dayOf("2026-12-15");
        const PomodoroSegments segments =
            segments::buildPomodoroSegments(day, timetable::defaults(timetable::workType), {});
        const TodoList todos{todo(1, "X", "🍅", {1})};
        TimelineDrag drag;
        drag.press(segments::allocateTodoSegments(day, todos, segments).first());
        drag.hover(todos, segments, working, 3);
        QVERIFY(drag.target());
        QVERIFY(!drag.release({}));
        QVERIFY(drag.dragMap().isEmpty());
        // Hovering without a drag running finds nothing.
        drag.hover(todos, segments, working, 3);
        QVERIFY(!drag.target());
    }

    void segmentStoreKeepsEachTodosOwnPlan()
    {
        const qint64 day = dayOf("2026-12-15");
        const PomodoroSegments segments =
            segments::buildPomodoroSegments(day, timetable::defaults(timetable::workType), {});
        const TodoList todos{todo(1, "A", "🍅", {1}), todo(2, "B", "🍅", {1})};
        SegmentStore store;
        // Connected before the first call, as the count at the end covers the whole test.
        QSignalSpy changed(&store, &SegmentStore::changed);

        // No work segment, or no todo: the plans stay as they are.
        store.addTodoSegment(TodoSegment{});
        store.refreshFromTimeline(day, todos, {});
        store.refreshFromTimeline(day, {}, segments);
        QCOMPARE(store.todoSegments().size(), 1);

        store.refreshFromTimeline(day, todos, segments);
        QCOMPARE(plan(store.todoSegments()), QStringLiteral("A#1 09:00-09:30, B#1 09:00-09:30"));

        store.clearTodoSegments();
        QVERIFY(store.todoSegments().isEmpty());
        // Has to come before the allocation, which takes no segments of its own and uses the ones
        // held by the store.
        store.setPomodoroSegments(segments);
        store.allocateTodos(todos, day);
        QCOMPARE(plan(store.todoSegments()), QStringLiteral("A#1 09:00-09:30, B#1 09:00-09:30"));
        QCOMPARE(changed.size(), 5);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestDayTimeline)
#include "TestDayTimeline.moc"
