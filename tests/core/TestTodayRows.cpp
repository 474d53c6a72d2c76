#include "TestMain.h"
#include "core/today/TodayRows.h"

using namespace hourbloom;

namespace {

// "3", "2d" (done), "0c" (cancelled): a day's todos by priority and status, ids 1, 2, 3, …
TodoList dayOf(const QStringList& rows)
{
    TodoList todos;
    qint64 id = 1;
    for (const QString& row : rows) {
        Todo t;
        t.id.set(id++);
        QString priority = row;
        // The suffix is read from row while the number is cut out of the copy: "2d" gives Done and
        // priority "2". Without the chop the number would not parse.
        if (row.endsWith(u'd') || row.endsWith(u'c')) {
            t.status.set(row.endsWith(u'd') ? ActivityStatus::Done : ActivityStatus::Cancelled);
            priority.chop(1);
        } else {
            t.status.set(ActivityStatus::Ongoing);
        }
        // Text that is not a number becomes 0 here, which the tables read as "no rank", so a
        // mistyped entry does not fail by itself.
        t.priority.set(priority.toLongLong());
        todos.append(t);
    }
    return todos;
}

// The day's priorities after the plan, in list order.
QList<qint64> after(TodoList todos, const todayrows::PriorityPlan& plan)
{
    QList<qint64> priorities;
    for (const Todo& t : todos) {
        priorities.append(plan.priorities.value(*t.id, *t.priority));
    }
    return priorities;
}

// An argument of nullopt leaves the field unset, which is not the same as setting an empty list:
// canAddEstimate refuses the first and accepts the second.
Todo todoWith(std::optional<QList<qint64>> estimate, std::optional<QList<qint64>> real)
{
    Todo t;
    t.id.set(1);
    if (estimate) {
        t.estPomo.set(*estimate);
    }
    if (real) {
        t.realPomo.set(*real);
    }
    return t;
}

} // namespace

class TestTodayRows final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void priorities_data()
    {
        using Outcome = todayrows::PriorityPlan::Outcome;
        QTest::addColumn<QString>("day"); // one entry per todo, in list order
        QTest::addColumn<qint64>("todo");
        QTest::addColumn<qint64>("priority");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("the first of three to 3")
            << "1 2 3" << qint64(1) << qint64(3) << int(Outcome::Updated) << QList<qint64>{2, 1, 3};
        QTest::newRow("the third of three to 1")
            << "1 2 3" << qint64(3) << qint64(1) << int(Outcome::Updated) << QList<qint64>{2, 3, 1};
        QTest::newRow("a rank a done todo holds")
            << "2d 1 0" << qint64(3) << qint64(2) << int(Outcome::Reserved)
            << QList<qint64>{2, 1, 0};
        QTest::newRow("packed around the done rank")
            << "2d 1 0 3" << qint64(3) << qint64(1) << int(Outcome::Updated)
            << QList<qint64>{2, 3, 1, 4};
        // A done todo given another rank gives up its old one and holds the new.
        QTest::newRow("a done todo takes the first rank")
            << "1 2d 3" << qint64(2) << qint64(1) << int(Outcome::Updated)
            << QList<qint64>{2, 1, 3};
        QTest::newRow("a done todo takes the last open rank")
            << "2 3 1d" << qint64(3) << qint64(3) << int(Outcome::Updated)
            << QList<qint64>{1, 2, 3};
        QTest::newRow("a done todo gives its rank back")
            << "1 2d 3" << qint64(2) << qint64(0) << int(Outcome::Updated)
            << QList<qint64>{1, 0, 2};
        QTest::newRow("0 removes the rank and packs the rest")
            << "1 2 3" << qint64(1) << qint64(0) << int(Outcome::Updated) << QList<qint64>{0, 1, 2};
        QTest::newRow("the same rank changes nothing")
            << "1 2" << qint64(2) << qint64(2) << int(Outcome::Unchanged) << QList<qint64>{1, 2};
        QTest::newRow("cancelled todos are ranked too")
            << "1c 2" << qint64(2) << qint64(1) << int(Outcome::Updated) << QList<qint64>{2, 1};
        // Eleven open todos: ten ranks, and the one left over keeps its number.
        QTest::newRow("more todos than ranks")
            << "1 2 3 4 5 6 7 8 9 10 0" << qint64(11) << qint64(1) << int(Outcome::Updated)
            << QList<qint64>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1};
        // Id 9 is not in the day, so the plan must leave the list alone and not report an update.
        QTest::newRow("an unknown todo")
            << "1" << qint64(9) << qint64(2) << int(Outcome::Unchanged) << QList<qint64>{1};
    }
    void priorities()
    {
        QFETCH(QString, day);
        QFETCH(qint64, todo);
        QFETCH(qint64, priority);
        QFETCH(int, outcome);
        const TodoList todos = dayOf(day.split(u' '));
        const todayrows::PriorityPlan plan = todayrows::planPriority(todos, todo, priority);
        QCOMPARE(int(plan.outcome), outcome);
        // QTEST fetches the "expected" column itself and compares the value with it, which is why
        // there is no QFETCH for that column.
        QTEST(after(todos, plan), "expected");
    }

    void order()
    {
        const TodoList todos = dayOf(QStringLiteral("0 4 0 1").split(u' '));
        QCOMPARE(todayrows::todoOrder(todos), (QList<qsizetype>{3, 1, 0, 2}));

        ScheduleList schedules(3);
        // The first value decides the order: 34,200,000 at position 2 comes before 50,400,000 at
        // position 0, and the schedule without one goes last. The empty second value at position 2
        // does not matter.
        schedules[0].activityDueRange.set(DueRange{14 * 3600'000, QStringLiteral("30")});
        schedules[1].activityDueRange.set(DueRange{std::nullopt, QStringLiteral("30")});
        schedules[2].activityDueRange.set(DueRange{9 * 3600'000 + 1800'000, QString()});
        QCOMPARE(todayrows::scheduleOrder(schedules), (QList<qsizetype>{2, 0, 1}));
    }

    void ticks_data()
    {
        QTest::addColumn<QList<qint64>>("estimate");
        QTest::addColumn<QList<qint64>>("real"); // empty: none yet
        // Groups count from 0 and boxes from 1, so group 1, box 1 is the first box of the second
        // estimate.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QList<qint64>>("expected");
        // Each group stores how many boxes are ticked, not which ones, so ticking box 3 also ticks
        // 1 and 2.
        QTest::newRow("box 3 of 4 ticks 1 to 3")
            << QList<qint64>{4} << QList<qint64>{} << 0 << 3 << true << QList<qint64>{3};
        // Unticking box n leaves n - 1 ticked. At box 1 that is {0} and not an empty list, a
        // difference rowButtons() relies on.
        QTest::newRow("unticking box 1 leaves none")
            << QList<qint64>{4} << QList<qint64>{3} << 0 << 1 << false << QList<qint64>{0};
        QTest::newRow("unticking box 2 leaves box 1")
            << QList<qint64>{4} << QList<qint64>{3} << 0 << 2 << false << QList<qint64>{1};
        // The first group has no count yet, so it is filled with 0 to keep the second group's
        // count at its own index.
        QTest::newRow("a re-estimate's first box, padded")
            << QList<qint64>{2, 3} << QList<qint64>{} << 1 << 1 << true << QList<qint64>{0, 1};
        // The count never drops through a tick: with 3 ticked, ticking box 1 keeps 3.
        QTest::newRow("ticking a lower box keeps the higher")
            << QList<qint64>{4} << QList<qint64>{3} << 0 << 1 << true << QList<qint64>{3};
    }
    void ticks()
    {
        QFETCH(QList<qint64>, estimate);
        QFETCH(QList<qint64>, real);
        QFETCH(int, group);
        QFETCH(int, box);
        QFETCH(bool, checked);
        const Todo t = todoWith(estimate, real.isEmpty() ? std::nullopt : std::optional(real));
        QTEST(todayrows::tickBox(t, group, box, checked), "expected");
    }

    // The keyboard's and a screen reader's ticks: the next empty box, the last
    // ticked one, in the order the boxes show; "none" where there is no such box.
    void nextAndLastBoxes_data()
    {
        using Boxes = QList<qint64>;
        QTest::addColumn<Boxes>("estimate");
        QTest::addColumn<std::optional<Boxes>>("real");
        QTest::addColumn<std::optional<Boxes>>("next");
        QTest::addColumn<std::optional<Boxes>>("last");
        const std::optional<Boxes> none;
        QTest::newRow("nothing ticked yet") << Boxes{3} << none << std::optional(Boxes{1}) << none;
        QTest::newRow("one of three") << Boxes{3} << std::optional(Boxes{1})
                                      << std::optional(Boxes{2}) << std::optional(Boxes{0});
        // Both results are as long as the estimate. {2} counts as {2, 0}: the next tick gives {2,
        // 1}, and taking back the last one gives {1, 0}.
        QTest::newRow("a full estimate goes on to the re-estimate")
            << Boxes{2, 2} << std::optional(Boxes{2}) << std::optional(Boxes{2, 1})
            << std::optional(Boxes{1, 0});
        // The two directions may work on different groups. The next empty box is in the first
        // group, 1 to 2, while the last ticked one is in the second, 2 to 1.
        QTest::newRow("a gap in the first estimate is filled first")
            << Boxes{3, 2} << std::optional(Boxes{1, 2}) << std::optional(Boxes{2, 2})
            << std::optional(Boxes{1, 1});
        QTest::newRow("all ticked")
            << Boxes{2} << std::optional(Boxes{2}) << none << std::optional(Boxes{1});
        // The count is first cut to the boxes shown: 5 becomes 2, and unticking one leaves 1, not
        // 4.
        QTest::newRow("more ticked than shown")
            << Boxes{2} << std::optional(Boxes{5}) << none << std::optional(Boxes{1});
        QTest::newRow("no estimate") << Boxes{} << none << none << none;
    }
    void nextAndLastBoxes()
    {
        // Boxes in the data slot is only an alias, so the types match here. QFETCH needs the very
        // type the column was added with.
        QFETCH(QList<qint64>, estimate);
        QFETCH(std::optional<QList<qint64>>, real);
        const Todo t = todoWith(estimate, real);
        QTEST(todayrows::nextBoxTicked(t), "next");
        QTEST(todayrows::lastBoxUnticked(t), "last");
    }

    void estimates()
    {
        Todo t = todoWith(QList<qint64>{2}, std::nullopt);
        QVERIFY(todayrows::canAddEstimate(t));
        QVERIFY(!todayrows::canRemoveEstimate(t)); // the first estimate stays
        QCOMPARE(todayrows::withEstimateAdded(t, 3), (QList<qint64>{2, 3}));
        // A value that is not accepted returns the estimate unchanged, so the caller gets a usable
        // list either way.
        QCOMPARE(todayrows::withEstimateAdded(t, 6), QList<qint64>{2});
        t.estPomo.set({2, 3});
        t.realPomo.set({2, 3});
        QVERIFY(todayrows::canRemoveEstimate(t));
        QCOMPARE(todayrows::withLastEstimateRemoved(t), QList<qint64>{2});
        // Three estimates are the limit: two could still grow, three cannot.
        t.estPomo.set({2, 3, 1});
        QVERIFY(!todayrows::canAddEstimate(t));
        // Without an estimate: no boxes, no buttons; an empty list may grow.
        QVERIFY(!todayrows::canAddEstimate(todoWith(std::nullopt, std::nullopt)));
        QVERIFY(todayrows::canAddEstimate(todoWith(QList<qint64>{}, std::nullopt)));
        Todo cherry = todoWith(QList<qint64>{4}, std::nullopt);
        cherry.pomoType.set(PomoType::Cherry);
        QVERIFY(!todayrows::canAddEstimate(cherry));
    }

    void rowButtons()
    {
        Todo t = todoWith(QList<qint64>{2}, std::nullopt);
        t.status.set(ActivityStatus::Ongoing);
        QVERIFY(todayrows::canTrack(t) && todayrows::canRepeat(t));
        QVERIFY(todayrows::canCancel(t) && todayrows::canSuspend(t));
        // A box ticked once, even back to nothing, keeps the todo on the day.
        t.realPomo.set({0});
        QVERIFY(!todayrows::canCancel(t) && !todayrows::canSuspend(t));
        // Clearing the field undoes the {0}, so the task id set next is the only thing that
        // differs from the first checks.
        t.realPomo.clear();
        t.taskId.set(5);
        QVERIFY(todayrows::canCancel(t) && !todayrows::canSuspend(t) && !todayrows::canTrack(t));
        t.status.set(ActivityStatus::Done);
        QVERIFY(!todayrows::canRepeat(t) && !todayrows::canCancel(t));

        Schedule s;
        s.status.set(ActivityStatus::Cancelled);
        // A cancelled schedule can be repeated, though it cannot be cancelled a second time.
        QVERIFY(todayrows::canRepeat(s) && !todayrows::canCancel(s));
        s.status.set(ActivityStatus::Idle);
        // With this flag set, tracking is the one button left of the three, even though the
        // schedule is neither done nor cancelled.
        s.isUntaetigkeit.set(true);
        QVERIFY(todayrows::canTrack(s) && !todayrows::canRepeat(s) && !todayrows::canCancel(s));
    }

    void clockTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("morning") << "08:30" << true;
        // Hour 24 is accepted with any valid minute, up to 24:59 in the next row; 25:00 is the
        // first hour refused.
        QTest::newRow("after midnight") << "24:00" << true;
        QTest::newRow("24:59") << "24:59" << true;
        QTest::newRow("one hour digit") << "7:05" << false;
        QTest::newRow("minute 60") << "12:60" << false;
        QTest::newRow("hour 25") << "25:00" << false;
        QTest::newRow("letters") << "ab:cd" << false;
        QTest::newRow("empty") << "" << false;
        // These are digits to Unicode, and QChar::isDigit accepts them, so the check has to ask
        // for ASCII digits.
        QTest::newRow("full-width digits") << "０８:３０" << false;
    }
    void clockTexts()
    {
        QFETCH(QString, text);
        QTEST(todayrows::isValidClockText(text), "valid");
    }
};

// Q_OBJECT in a .cpp file needs moc's output included at the end of that same file, or the class
// has no meta-object and does not link.
HOURBLOOM_CORE_TEST_MAIN(TestTodayRows)
#include "TestTodayRows.moc"
