#include "DayPlanFixture.h"
#include "TestMain.h"
#include "core/dayplan/FinishForecast.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/TimetableTemplates.h"

using namespace hourbloom;
using namespace dayplan_fixture;
using segments::Span;

namespace {

const QString working = QStringLiteral("working");
const QString living = QStringLiteral("living");

// Makes a timetable of a single block, so that the expected segments can be worked out from its
// two clock times.
TimetableBlocks oneBlock(const char* from, const char* to, const char* category = "working")
{
    return {{QStringLiteral("1"), QString::fromLatin1(category), QString::fromLatin1(from),
             QString::fromLatin1(to)}};
}

} // namespace

class TestSegmentPlanner final : public QObject
{
    Q_OBJECT

    const ScopedTimeZone m_zone{"Asia/Shanghai"};
    // Both fields are filled by initTestCase, which Qt Test runs ahead of the test functions. The
    // tests only read them, so their order among each other does not matter.
    qint64 m_day = 0;
    PomodoroSegments m_workDay;

private Q_SLOTS:
    void initTestCase()
    {
        m_day = dayOf("2026-12-15");
        // The default work timetable without appointments. The indexes and clock times expected
        // further down all rest on it.
        m_workDay =
            segments::buildPomodoroSegments(m_day, timetable::defaults(timetable::workType), {});
    }

    void freeIntervals_data()
    {
        QTest::addColumn<QList<Span>>("busy");
        QTest::addColumn<QList<Span>>("free");
        QTest::newRow("nothing busy") << QList<Span>{} << QList<Span>{{0, 100}};
        // Spans that merely touch 0 or 100 take nothing away from the range.
        QTest::newRow("busy outside, touching the ends")
            << QList<Span>{{-50, 0}, {100, 150}} << QList<Span>{{0, 100}};
        QTest::newRow("hole in the middle")
            << QList<Span>{{40, 60}} << QList<Span>{{0, 40}, {60, 100}};
        // Input order does not matter: 10-30 and 20-40 join to 10-40, and 70-80 is taken out after
        // it.
        QTest::newRow("unsorted and overlapping") << QList<Span>{{70, 80}, {10, 30}, {20, 40}}
                                                  << QList<Span>{{0, 10}, {40, 70}, {80, 100}};
        QTest::newRow("covering the start and past the end")
            << QList<Span>{{-10, 20}, {90, 200}} << QList<Span>{{20, 90}};
        // Two busy spans that meet leave no free span of length zero between them.
        QTest::newRow("all covered") << QList<Span>{{0, 50}, {50, 100}} << QList<Span>{};
    }
    void freeIntervals()
    {
        QFETCH(QList<Span>, busy);
        QFETCH(QList<Span>, free);
        QCOMPARE(segments::freeIntervals({0, 100}, busy), free);
    }

    void defaultWorkTimetable()
    {
        // Segments are numbered per category through the whole day, not per block: the living time
        // at noon goes on with 7 after the six of the morning.
        QCOMPARE(workOf(m_workDay, living),
                 QStringLiteral("1 06:00-06:25, 2 06:30-06:55, 3 07:00-07:25, 4 07:30-07:55, "
                                "5 08:00-08:25, 6 08:30-08:55, 7 12:00-12:25, 8 12:30-12:55, "
                                "9 17:40-18:05, 10 22:00-22:25, 11 22:30-22:55"));
        QCOMPARE(workOf(m_workDay, working),
                 QStringLiteral("1 09:00-09:25, 2 09:30-09:55, 3 10:00-10:25, 4 10:30-10:55, "
                                "5 11:00-11:25, 6 11:30-11:55, 7 13:00-13:25, 8 13:30-13:55, "
                                "9 14:00-14:25, 10 14:30-14:55, 11 15:15-15:40, 12 15:45-16:10, "
                                "13 16:15-16:40, 14 16:45-17:10, 15 17:15-17:40, "
                                "16 18:10-18:35, 17 18:40-19:05, 18 19:10-19:35, "
                                "19 20:00-20:25, 20 20:30-20:55, 21 21:00-21:25, "
                                "22 21:30-21:55"));
        // Every work segment but 17:15-17:40 is followed by its break; the list is sorted
        // and each segment knows its place in it.
        qsizetype breaks = 0;
        for (qsizetype i = 0; i < m_workDay.size(); ++i) {
            const PomodoroSegment& s = m_workDay[i];
            QCOMPARE(s.index, int(i));
            QVERIFY(i == 0 || m_workDay[i - 1].start <= s.start);
            if (s.type == SegmentType::Break) {
                ++breaks;
                // A break starts right at the end of its work segment and belongs to the same
                // block, so the entry before a break in the list is always its work.
                QCOMPARE(s.end - s.start, segments::breakMs);
                QCOMPARE(m_workDay[i - 1].end, s.start);
                QCOMPARE(s.parentBlockId, m_workDay[i - 1].parentBlockId);
            }
        }
        // 33 work segments, of which one has no break: living time starts at 17:40, just when that
        // one ends.
        QCOMPARE(breaks, 11 + 22 - 1);
    }

    void shortFreeTimeIsNotCut_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("segments");
        // The first cut needs room for a whole pair, 25 minutes of work and 5 of break, so 25 and
        // even 29 minutes give nothing.
        QTest::newRow("25 minutes") << "09:25"
                                    << "" << 0;
        QTest::newRow("29 minutes") << "09:29"
                                    << "" << 0;
        QTest::newRow("30 minutes") << "09:30"
                                    << "1 09:00-09:25" << 2;
        // After one pair, 25 remaining minutes are enough for work alone: 25 + 5 + 25. The three
        // segments are work, break, work.
        QTest::newRow("55 minutes: a last work segment without break")
            << "09:55"
            << "1 09:00-09:25, 2 09:30-09:55" << 3;
        // The last 4 minutes are too short for a break and stay unused.
        QTest::newRow("59 minutes") << "09:59"
                                    << "1 09:00-09:25, 2 09:30-09:55" << 3;
    }
    void shortFreeTimeIsNotCut()
    {
        QFETCH(QString, end);
        QFETCH(QString, work);
        QFETCH(int, segments);
        const PomodoroSegments day = segments::buildPomodoroSegments(
            m_day, oneBlock("09:00", end.toLatin1().constData()), {});
        QCOMPARE(workOf(day, working), work);
        QCOMPARE(day.size(), segments);
    }

    void appointmentsCutBlocksAndMerge()
    {
        // 10:00-10:45 and an idle 10:30-11:00 become one idle stretch; 11:00-11:30
        // touches it, so it joins too.
        const ScheduleList schedules{appointment(m_day, "10:30", 30, true),
                                     appointment(m_day, "10:00", 45),
                                     appointment(m_day, "11:00", 30)};
        const PomodoroSegments day =
            segments::buildPomodoroSegments(m_day, oneBlock("09:00", "12:30"), schedules);
        // What stays free is 09:00-10:00 and 11:30-12:30. The numbering runs on across the gap, so
        // the first segment after it is 3.
        QCOMPARE(workOf(day, working), QStringLiteral("1 09:00-09:25, 2 09:30-09:55, "
                                                      "3 11:30-11:55, 4 12:00-12:25"));
        QCOMPARE(day.first().type, SegmentType::Work);
        // Two pairs of work and break come first, which puts the merged stretch at index 4.
        const PomodoroSegment& idle = day[4];
        QCOMPARE(idle.type, SegmentType::Untaetigkeit);
        QCOMPARE(idle.category, QStringLiteral("untaetigkeit"));
        QCOMPARE(idle.parentBlockId, QStringLiteral("S"));
        QCOMPARE(hm(idle.start) + hm(idle.end), QStringLiteral("10:0011:30"));

        // Without the idle one, the merged stretch is a plain appointment.
        const PomodoroSegments plain = segments::buildPomodoroSegments(
            m_day, {}, {appointment(m_day, "10:00", 45), appointment(m_day, "10:45", 15)});
        QCOMPARE(plain.size(), 1);
        QCOMPARE(plain.first().type, SegmentType::Schedule);
        QCOMPARE(plain.first().end, clockOn(m_day, "11:00"));
    }

    void appointmentsWithoutLengthAreLeftOut_data()
    {
        QTest::addColumn<QJsonValue>("range");
        QTest::addColumn<bool>("drawn");
        // This moment lies in 2001, far from the day that is planned, and yet the segment is
        // drawn. buildPomodoroSegments does not sort out appointments of other days, so the list
        // passed in must already be that of the day.
        const qint64 ten = 1'000'000'000'000;
        QTest::newRow("minutes as text")
            << QJsonValue(QJsonArray{double(ten), QStringLiteral("45")}) << true;
        // Half a minute is a length above zero and counts.
        QTest::newRow("decimal text")
            << QJsonValue(QJsonArray{double(ten), QStringLiteral("0.5")}) << true;
        QTest::newRow("minutes as a number") << QJsonValue(QJsonArray{double(ten), 45}) << true;
        QTest::newRow("zero") << QJsonValue(QJsonArray{double(ten), QStringLiteral("0")}) << false;
        QTest::newRow("negative") << QJsonValue(QJsonArray{double(ten), QStringLiteral("-30")})
                                  << false;
        QTest::newRow("not a number")
            << QJsonValue(QJsonArray{double(ten), QStringLiteral("soon")}) << false;
        QTest::newRow("empty text")
            << QJsonValue(QJsonArray{double(ten), QStringLiteral("")}) << false;
        QTest::newRow("no start") << QJsonValue(QJsonArray{QJsonValue::Null, QStringLiteral("30")})
                                  << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void appointmentsWithoutLengthAreLeftOut()
    {
        QFETCH(QJsonValue, range);
        QFETCH(bool, drawn);
        QJsonObject stored{{QStringLiteral("id"), 1}};
        // An undefined value stands for a stored appointment that has no such key at all.
        if (!range.isUndefined()) {
            stored.insert(QStringLiteral("activityDueRange"), range);
        }
        const Schedule schedule = Schedule::fromJson(stored);
        // With an empty timetable, the appointment is the only thing that can become a segment.
        QCOMPARE(segments::buildPomodoroSegments(m_day, {}, {schedule}).size(), drawn ? 1 : 0);
    }

    void allocationByPriority()
    {
        // A and B want tomatoes, C a cherry (two halves on work, break, work, break),
        // D a grape on living time; B and A have priorities, so they go first.
        const TodoList todos{todo(1, "A", "🍅", {2}, 2), todo(2, "B", "🍅", {1}, 1),
                             todo(3, "C", "🍒", {4}), todo(4, "D", "🍇", {1})};
        const TodoSegments plan = segments::allocateTodoSegments(m_day, todos, m_workDay);
        QCOMPARE(dayplan_fixture::plan(plan),
                 QStringLiteral("B#1 09:00-09:30, A#1 09:30-10:00, A#2 10:00-10:30, "
                                "C#1 10:30-10:55, C#1 10:55-11:00, C#2 11:00-11:25, "
                                "C#2 11:25-11:30, D#1 06:00-06:30"));
        // The segment is an index into the list that was passed in. A tomato's entry points to the
        // work segment even though its time runs on over the break.
        QCOMPARE(plan.first().segment, workAt(m_workDay, m_day, working, "09:00"));
        QCOMPARE(plan.first().priority, 1);
        QCOMPARE(plan[3].pomoType, PomoType::Cherry);
        // The cherry's second entry is the break, which directly follows its work in the list.
        QCOMPARE(plan[4].segment, plan[3].segment + 1);
        QCOMPARE(plan.last().category, living);
        QCOMPARE(plan.last().pomoType, PomoType::Grape);
    }

    // When today's plan ends: what is left of each open todo laid on the
    // segments from now on; the last pomodoro's work, not its break, ends it.
    void finishForecast_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<TodoList>("todos");
        QTest::addColumn<QString>("endsAt"); // empty: nothing fits
        QTest::addColumn<int>("notFitting");
        QTest::addColumn<double>("open");
        // Estimated 3 + 1 with 2 run leaves 2 open. From 08:00 these take 09:00 and 09:30, so the
        // work ends at 09:55.
        Todo started = todo(1, "A", "🍅", {3, 1});
        started.realPomo.set({2, 0});
        started.status.set(ActivityStatus::Ongoing);
        Todo done = todo(2, "B", "🍅", {4});
        done.status.set(ActivityStatus::Done);
        Todo cancelled = todo(3, "C", "🍅", {4});
        cancelled.status.set(ActivityStatus::Cancelled);
        Todo pinned = todo(4, "D", "🍅", {1});
        // Position 12 would be the segment at 16:15. The forecast ignores it and takes the first
        // free one, ending at 09:25.
        pinned.positionIndex.set(12); // where it was dropped no longer holds
        QTest::newRow("nothing planned") << "08:00" << TodoList{} << "" << 0 << 0.0;
        QTest::newRow("what is left of a started todo")
            << "08:00" << TodoList{started} << "09:55" << 0 << 2.0;
        QTest::newRow("finished and cancelled todos are over")
            << "08:00" << TodoList{done, cancelled} << "" << 0 << 0.0;
        // At 09:10 the segment of 09:00 has already begun and is not used, so the two pomodoros
        // take 09:30 and 10:00.
        QTest::newRow("from now on") << "09:10" << TodoList{started} << "10:25" << 0 << 2.0;
        // Four cherries count as two open pomodoros.
        QTest::newRow("a cherry ends with its second half's work")
            << "08:00" << TodoList{todo(5, "E", "🍒", {4})} << "09:55" << 0 << 2.0;
        QTest::newRow("a dropped todo is planned afresh")
            << "08:00" << TodoList{pinned} << "09:25" << 0 << 1.0;
        // The last working segment starts at 21:30. If pomodoros are left over there is no end
        // time, and open still counts them.
        QTest::newRow("more than the day holds")
            << "22:00" << TodoList{todo(6, "F", "🍅", {3})} << "" << 3 << 3.0;
    }
    void finishForecast()
    {
        QFETCH(QString, now);
        QFETCH(TodoList, todos);
        QFETCH(QString, endsAt);
        QFETCH(int, notFitting);
        QFETCH(double, open);
        const segments::FinishForecast forecast = segments::forecastFinish(
            m_day, clockOn(m_day, now.toLatin1().constData()), todos, m_workDay);
        // No end time is turned into an empty text, which is what the data rows use for it.
        QCOMPARE(forecast.endsAt ? hm(*forecast.endsAt) : QString(), endsAt);
        QCOMPARE(forecast.notFitting, notFitting);
        QCOMPARE(forecast.open, open);
    }

    void overflowWithoutWorkingTime()
    {
        // The entertainment day has no working time: every tomato and cherry
        // overflows from 22:00, each todo starting there again.
        const PomodoroSegments day = segments::buildPomodoroSegments(
            m_day, timetable::defaults(timetable::entertainmentType), {});
        const TodoList todos{todo(1, "T", "🍅", {2}), todo(2, "C", "🍒", {4}), todo(3, "U", "", {1}),
                             todo(4, "G", "🍇", {1})};
        // Overflowing tomatoes follow each other without breaks, and an overflowing cherry entry
        // lasts an hour. U has an empty type and is laid out like a tomato. The grape finds living
        // time at 09:00 and does not overflow.
        QCOMPARE(plan(segments::allocateTodoSegments(m_day, todos, day)),
                 QStringLiteral("T#1 22:00-22:25!, T#2 22:25-22:50!, C#1 22:00-23:00!, "
                                "C#2 23:00-00:00!, U#1 22:00-22:25!, G#1 09:00-09:30"));
        // With working time, overflow starts where its last segment ends.
        const TodoSegments tight = segments::allocateTodoSegments(
            m_day, {todo(1, "T", "🍅", {3})},
            segments::buildPomodoroSegments(m_day, oneBlock("09:00", "10:00"), {}));
        QCOMPARE(plan(tight), QStringLiteral("T#1 09:00-09:30, T#2 09:30-10:00, "
                                             "T#3 10:00-10:25!"));
        // An entry that overflows has no segment, which is shown by -1. Code that uses the field
        // as an index has to check for it.
        QCOMPARE(tight.last().segment, -1);
    }

    void countsThatPlan_data()
    {
        QTest::addColumn<Todo>("todo");
        QTest::addColumn<QString>("planned");
        Todo done = todo(1, "X", "🍅", {3});
        done.realPomo.set({1});
        done.status.set(ActivityStatus::Done);
        QTest::newRow("done: what was run") << done << "X#1 09:00-09:30";
        Todo running = done;
        running.status.set(ActivityStatus::Ongoing);
        QTest::newRow("not done: the estimate")
            << running << "X#1 09:00-09:30, X#2 09:30-10:00, X#3 10:00-10:30";
        QTest::newRow("re-estimated: the sum") << todo(1, "X", "🍅", {1, 1})
                                               << "X#1 09:00-09:30, "
                                                  "X#2 09:30-10:00";
        QTest::newRow("no estimate") << todo(1, "X", "🍅", {}) << "";
        // A single cherry takes the same two pairs of work and break as the four in
        // allocationByPriority.
        QTest::newRow("half a cherry pair rounds up")
            << todo(1, "X", "🍒", {1})
            << "X#1 09:00-09:25, X#1 09:25-09:30, X#2 09:30-09:55, X#2 09:55-10:00";
        // Read from JSON, as stored data would be. Unlike the empty type in
        // overflowWithoutWorkingTime, an unknown one is not treated as a tomato and plans nothing.
        Todo unknown = Todo::fromJson({{QStringLiteral("id"), 1},
                                       {QStringLiteral("activityTitle"), QStringLiteral("X")},
                                       {QStringLiteral("pomoType"), QStringLiteral("🍓")},
                                       {QStringLiteral("estPomo"), QJsonArray{1}}});
        QTest::newRow("a type this version does not know") << unknown << "";
    }
    void countsThatPlan()
    {
        QFETCH(Todo, todo);
        QFETCH(QString, planned);
        QCOMPARE(plan(segments::allocateTodoSegments(m_day, {todo}, m_workDay)), planned);
    }

    void pinnedTodos()
    {
        // P sits on the fourth and fifth working segments, work only; Q, planned after
        // it, still starts at the first segment, and R shares P's segments.
        Todo pinned = todo(1, "P", "🍅", {2}, 1);
        pinned.positionIndex.set(3);
        const TodoList todos{pinned, todo(2, "Q", "🍅", {1}, 2), todo(3, "R", "🍅", {4}, 3)};
        // Pinned entries do not occupy their segments for the others, although P comes first by
        // priority. R needs four segments and runs straight over 10:30 and 11:00.
        QCOMPARE(plan(segments::allocateTodoSegments(m_day, todos, m_workDay)),
                 QStringLiteral("P#1 10:30-10:55, P#2 11:00-11:25, Q#1 09:00-09:30, "
                                "R#1 09:30-10:00, R#2 10:00-10:30, R#3 10:30-11:00, "
                                "R#4 11:00-11:30"));

        // Past the last segment the rest overflows, all at the same place.
        pinned.positionIndex.set(21);
        pinned.estPomo.set({3});
        const TodoSegments late = segments::allocateTodoSegments(m_day, {pinned}, m_workDay);
        QCOMPARE(plan(late), QStringLiteral("P#1 21:30-21:55, P#2 22:00-22:25!, "
                                            "P#3 22:00-22:25!"));

        // A pinned grape stays on living time.
        Todo grape = todo(4, "G", "🍇", {1});
        // Counted among the living segments, position 6 is the one at 12:00; among the working
        // ones it would be 13:00.
        grape.positionIndex.set(6);
        QCOMPARE(plan(segments::allocateTodoSegments(m_day, {grape}, m_workDay)),
                 QStringLiteral("G#1 12:00-12:25"));
    }

    void allocateFromIndex()
    {
        const qsizetype nineThirty = workAt(m_workDay, m_day, working, "09:30");
        const TodoSegments others = segments::allocateTodoSegments(
            m_day, {todo(1, "O", "🍅", {1}), todo(2, "N", "🍅", {1})}, m_workDay);
        // O holds 09:00, N 09:30; N's own entries do not stand in its way.
        const Todo moved = todo(2, "N", "🍅", {2});
        QCOMPARE(plan(segments::allocateFromIndex(m_day, moved, nineThirty, m_workDay, others)),
                 QStringLiteral("N#1 09:30-10:00, N#2 10:00-10:30"));
        // The segment of 09:00 belongs to O, so the walk goes on to 09:30. A start on a taken
        // segment is not refused.
        const qsizetype nine = workAt(m_workDay, m_day, working, "09:00");
        QCOMPARE(plan(segments::allocateFromIndex(m_day, moved, nine, m_workDay, others)),
                 QStringLiteral("N#1 09:30-10:00, N#2 10:00-10:30"));
        // A break is in the lane too: the walk starts there and takes the next work.
        QCOMPARE(plan(segments::allocateFromIndex(m_day, moved, nine + 1, m_workDay, {})),
                 QStringLiteral("N#1 09:30-10:00, N#2 10:00-10:30"));
        // A segment of the other category, or none at all, plans nothing.
        const qsizetype six = workAt(m_workDay, m_day, living, "06:00");
        QVERIFY(segments::allocateFromIndex(m_day, moved, six, m_workDay, {}).isEmpty());
        // The size of the list is the first index past its end.
        QVERIFY(
            segments::allocateFromIndex(m_day, moved, m_workDay.size(), m_workDay, {}).isEmpty());
        // Near the end the rest overflows.
        const qsizetype last = workAt(m_workDay, m_day, working, "21:30");
        QCOMPARE(plan(segments::allocateFromIndex(m_day, moved, last, m_workDay, {})),
                 QStringLiteral("N#1 21:30-22:00, N#2 22:00-22:25!"));
    }

    void eachTodoAlone()
    {
        Todo pinned = todo(3, "P", "🍅", {1});
        pinned.positionIndex.set(2);
        const TodoList todos{todo(1, "A", "🍅", {2}, 2), todo(2, "B", "🍅", {1}, 1), pinned,
                             todo(4, "G", "🍇", {1}), todo(5, "Z", "🍅", {})};
        QCOMPARE(plan(segments::allocateEachTodoAlone(m_day, todos, m_workDay)),
                 QStringLiteral("A#1 09:00-09:30, A#2 09:30-10:00, B#1 09:00-09:30, "
                                "P#1 10:00-10:25, G#1 06:00-06:30"));
    }

    void positionIndexOf_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("offset");
        // The place within the category that belongs to an index in the whole segment list, in the
        // form in which positionIndex stores it.
        QTest::addColumn<qint64>("position");
        QTest::newRow("first working") << "🍅" << working << "09:00" << 0 << qint64(0);
        // Six working segments lie before lunch, so 13:00 is at position 6.
        QTest::newRow("after lunch") << "🍒" << working << "13:00" << 0 << qint64(6);
        QTest::newRow("living for a grape") << "🍇" << living << "12:30" << 0 << qint64(7);
        // A segment of the wrong category gives 0, as does a break. The result alone does not tell
        // this from the first segment.
        QTest::newRow("other category") << "🍅" << living << "12:30" << 0 << qint64(0);
        // The offset of -1 steps back from the work at 09:30 to the break in front of it.
        QTest::newRow("a break") << "🍅" << working << "09:30" << -1 << qint64(0);
    }
    void positionIndexOf()
    {
        QFETCH(QString, type);
        QFETCH(QString, category);
        QFETCH(QString, time);
        QFETCH(int, offset);
        QFETCH(qint64, position);
        const qsizetype index = workAt(m_workDay, m_day, category, time.toLatin1().constData());
        QCOMPARE(segments::positionIndexOf(todo(1, "X", type.toUtf8().constData(), {1}),
                                           index + offset, m_workDay),
                 position);
    }

    void displayedAllocationPlansDroppedTodosLast()
    {
        const TodoList todos{todo(1, "A", "🍅", {1}), todo(2, "B", "🍅", {1}),
                             todo(3, "C", "🍅", {1})};
        const qsizetype nine = workAt(m_workDay, m_day, working, "09:00");
        const qsizetype ten = workAt(m_workDay, m_day, working, "10:00");
        DragMap drops;
        QCOMPARE(plan(segments::displayedAllocation(m_day, todos, m_workDay, drops).entries),
                 QStringLiteral("A#1 09:00-09:30, B#1 09:30-10:00, C#1 10:00-10:30"));

        // C dropped on 09:00 goes around A; B dropped on 10:00 next.
        drops.set(3, nine);
        drops.set(2, ten);
        drops.set(99, nine); // a todo that is gone
        segments::DisplayedAllocation shown =
            segments::displayedAllocation(m_day, todos, m_workDay, drops);
        QCOMPARE(plan(shown.entries),
                 QStringLiteral("A#1 09:00-09:30, C#1 09:30-10:00, B#1 10:00-10:30"));
        const QList<std::pair<qint64, qint64>> positions{{3, 0}, {2, 2}};
        QCOMPARE(shown.positions, positions);

        // Dropped again, C keeps its turn before B.
        drops.set(3, ten);
        // Both are now dropped on 10:00. Setting C again changes its target but not its turn; if
        // it went to the back, B would get 10:00 and C 10:30.
        shown = segments::displayedAllocation(m_day, todos, m_workDay, drops);
        QCOMPARE(plan(shown.entries),
                 QStringLiteral("A#1 09:00-09:30, C#1 10:00-10:30, B#1 10:30-11:00"));
    }

    void actualSegments()
    {
        Todo tomato = todo(1, "T", "🍅", {3});
        tomato.realPomo.set({1});
        tomato.startTime.set(clockOn(m_day, "14:00"));
        Todo cherry = todo(2, "C", "🍒", {4});
        cherry.realPomo.set({2});
        cherry.startTime.set(clockOn(m_day, "09:00"));
        Todo grape = todo(3, "G", "🍇", {1});
        grape.startTime.set(clockOn(m_day, "07:00"));
        const TodoList todos{tomato, cherry, grape, todo(4, "N", "🍅", {2})};
        const TodoSegments actual = segments::buildActualSegments(todos);
        QCOMPARE(plan(actual), QStringLiteral("G#1 07:00-07:25, C#1 09:00-09:15*, "
                                              "C#1 09:15-09:30*, C#2 09:30-09:45, "
                                              "C#2 09:45-10:00, T#1 14:00-14:25*, "
                                              "T#2 14:25-14:50, T#3 14:50-15:15"));
        // The flag is set on all entries, also on those without a star, and none of them is tied
        // to a planned segment.
        for (const TodoSegment& e : actual) {
            QVERIFY(e.usingRealPomo);
            QCOMPARE(e.segment, -1);
        }
        QCOMPARE(actual.first().category, living);
    }

    void actualSpans()
    {
        Todo done = todo(1, "D", "🍇", {1});
        done.status.set(ActivityStatus::Done);
        done.startTime.set(clockOn(m_day, "09:00"));
        done.doneTime.set(clockOn(m_day, "10:10"));
        Todo open = done;
        open.id.set(2);
        open.status.set(ActivityStatus::Ongoing);
        Todo noStart = done;
        noStart.id.set(3);
        noStart.startTime.clear();
        const QList<segments::ActualSpan> spans = segments::actualSpans({done, open, noStart});
        QCOMPARE(spans.size(), 1);
        // The span is the real time between start and finish, 70 minutes here, whatever number of
        // pomodoros was planned.
        QCOMPARE(spans.first(),
                 (segments::ActualSpan{1, QStringLiteral("D"), living, clockOn(m_day, "09:00"),
                                       clockOn(m_day, "10:10")}));
    }

    void daylightSavingDays_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QString>("work");
        // Blocks follow the clock on the wall; segments follow real time.
        QTest::newRow("spring forward: 01:00-04:00 is two hours")
            << QByteArray("2026-03-29")
            << "1 01:00-01:25, 2 01:30-01:55, 3 03:00-03:25, "
               "4 03:30-03:55";
        // The hour from 02:00 to 03:00 happens twice, which is why segments 5 and 6 show the same
        // times as 3 and 4.
        QTest::newRow("fall back: 01:00-04:00 is four hours")
            << QByteArray("2026-10-25")
            << "1 01:00-01:25, 2 01:30-01:55, 3 02:00-02:25, "
               "4 02:30-02:55, 5 02:00-02:25, 6 02:30-02:55, "
               "7 03:00-03:25, 8 03:30-03:55";
    }
    void daylightSavingDays()
    {
        QFETCH(QByteArray, date);
        QFETCH(QString, work);
        // Has to come before dayOf, because the start of the day depends on the zone.
        const ScopedTimeZone berlin("Europe/Berlin");
        const qint64 day = dayOf(date.constData());
        QCOMPARE(
            workOf(segments::buildPomodoroSegments(day, oneBlock("01:00", "04:00"), {}), working),
            work);
        // The default day has no block across the change and plans as on any other day.
        const PomodoroSegments defaults =
            segments::buildPomodoroSegments(day, timetable::defaults(timetable::workType), {});
        // The day in Berlin must have as many segments as the one built in Shanghai, where no
        // clock changes.
        QCOMPARE(defaults.size(), m_workDay.size());
        const TodoSegments overflow = segments::allocateTodoSegments(
            day, {todo(1, "C", "🍒", {4})},
            segments::buildPomodoroSegments(day, timetable::defaults(QString()), {}));
        // Overflow starts at 22:00 on the wall clock. Adding 22 hours to midnight would give 23:00
        // on the spring day and 21:00 on the autumn one.
        QCOMPARE(hm(overflow.first().start), QStringLiteral("22:00"));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestSegmentPlanner)
#include "TestSegmentPlanner.moc"
