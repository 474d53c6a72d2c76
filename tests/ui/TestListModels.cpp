#include "ContextFixture.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/NewActivities.h"
#include "core/activities/SheetRows.h"
#include "core/shell/HomePage.h"
#include "ui/activities/SheetModel.h"
#include "ui/today/ScheduleTableModel.h"
#include "ui/today/TodoTableModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// What a model told its views, counted.
struct Told
{
    explicit Told(QAbstractItemModel& model)
        : resets(&model, &QAbstractItemModel::modelReset),
          inserted(&model, &QAbstractItemModel::rowsInserted),
          removed(&model, &QAbstractItemModel::rowsRemoved),
          moved(&model, &QAbstractItemModel::rowsMoved),
          changed(&model, &QAbstractItemModel::dataChanged),
          layouts(&model, &QAbstractItemModel::layoutChanged)
    {
    }
    // "reset, inserted, removed, moved, changed, layouts", since the last look.
    QList<qsizetype> take()
    {
        QList<qsizetype> counts;
        for (QSignalSpy* spy : {&resets, &inserted, &removed, &moved, &changed, &layouts}) {
            counts.append(spy->size());
            spy->clear();
        }
        return counts;
    }
    QSignalSpy resets;
    QSignalSpy inserted;
    QSignalSpy removed;
    QSignalSpy moved;
    QSignalSpy changed;
    QSignalSpy layouts;
};

using Counts = QList<qsizetype>;

// The home page's lists with the sheet's first column and the day's two
// tables over them, each under Qt's model tester.
struct Models
{
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-15T10:00:00+01:00")};
    HomePage page{*fixture.context};
    SheetModel sheet{page.lists(), fixture.context->tags(), *fixture.clock};
    TodoTableModel todos{page.lists(), page.dates()};
    ScheduleTableModel schedules{page.lists(), page.dates()};
    QAbstractItemModelTester sheetTester{&sheet,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester todoTester{&todos,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester scheduleTester{&schedules,
                                            QAbstractItemModelTester::FailureReportingMode::Fatal};

    Models()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        todos.reload();
        schedules.reload();
    }
    HomeLists& lists() { return page.lists(); }
    qint64 add(const QString& title)
    {
        Activity a = newactivity::todo(*fixture.clock, fixture.context->ids());
        a.title.set(title);
        a.estPomoI.set(QStringLiteral("1"));
        lists().act(&ActivityOperations::addActivity, a);
        fixture.clock->advanceMs(1000);
        return *a.id;
    }
    qint64 pick(qint64 activityId)
    {
        lists().act(&ActivityOperations::pickActivityTodo, activityId);
        fixture.clock->advanceMs(1000);
        return *lists().todos().last().id;
    }
    const Activity& activity(qint64 id)
    {
        for (const Activity& a : lists().activities()) {
            if (a.id.optional() == id) {
                return a;
            }
        }
        qFatal("no activity");
    }
    QStringList sheetTitles() const
    {
        QStringList titles;
        for (int row = 0; row < sheet.rowCount(); ++row) {
            titles.append(sheet.activityAt(row).title.valueOr(QString()));
        }
        return titles;
    }
};

} // namespace

class TestListModels final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each change of the lists reaches the sheet as the row operations it
    // makes, never a reset: a view keeps its current row and open inputs.
    void theSheetFollowsRowByRow()
    {
        Models m;
        Told told(m.sheet);
        const qint64 a = m.add(QStringLiteral("A"));
        const qint64 b = m.add(QStringLiteral("B"));
        const qint64 c = m.add(QStringLiteral("C"));
        QCOMPARE(told.take(), (Counts{0, 3, 0, 0, 0, 0}));
        const QPersistentModelIndex onB = m.sheet.index(m.sheet.rowOf(b));

        // Typing into one row repaints that row alone.
        Activity typed = m.activity(b);
        typed.title.set(QStringLiteral("B typed"));
        m.lists().act(&ActivityOperations::updateActivity, typed);
        QCOMPARE(told.changed.size(), 1);
        QCOMPARE(told.changed.first().first().value<QModelIndex>(), QModelIndex(onB));
        QCOMPARE(told.take(), (Counts{0, 0, 0, 0, 1, 0}));
        QCOMPARE(m.sheet.data(onB, Qt::DisplayRole).toString(), QStringLiteral("B typed"));

        // Its chips take room: the rows are measured again, in place.
        m.lists().act(&ActivityOperations::addActivityTags, b, QList<qint64>{1}, std::nullopt);
        QCOMPARE(told.take(), (Counts{0, 0, 0, 0, 1, 1}));

        m.lists().act(&ActivityOperations::deleteActivity, a);
        QCOMPARE(told.take(), (Counts{0, 0, 1, 0, 0, 0}));
        QCOMPARE(onB.row(), 0);

        // A child comes right below its parent.
        m.lists().act(&ActivityOperations::createChildActivity, b);
        QCOMPARE(told.take(), (Counts{0, 1, 0, 0, 0, 0}));
        QCOMPARE(m.sheet.depthAt(1), 1);
        QCOMPARE(m.sheet.rowOf(c), 2);
        const qint64 child = m.sheet.activityAt(1).id.valueOr(0);

        // Promoted, it takes its place among the roots, without its indent.
        m.lists().act(&ActivityOperations::increaseChildActivity, child);
        QCOMPARE(told.take(), (Counts{0, 0, 0, 1, 1, 0}));
        QCOMPARE(m.sheet.rowOf(child), 2);
        QCOMPARE(m.sheet.depthAt(2), 0);

        // Dragged to the top: one move, and the row's index goes with it.
        m.sheet.setRanks(sheetrows::readRanks(sheetrows::writeRanks({c, b, child})));
        QCOMPARE(told.take(), (Counts{0, 0, 0, 1, 0, 0}));
        QCOMPARE(m.sheetTitles(), (QStringList{QStringLiteral("C"), QStringLiteral("B typed"),
                                               QStringLiteral("B typed")}));
        QCOMPARE(onB.row(), 1);

        // Ticked done elsewhere, the row leaves the column (done rows are not listed).
        const qint64 todo = m.pick(c);
        told.take();
        m.lists().act(&ActivityOperations::updateTodoStatus, todo, true);
        QCOMPARE(told.take(), (Counts{0, 0, 1, 0, 0, 0}));
        QCOMPARE(onB.row(), 0);
    }

    // A column's search is part of which rows it lists: a title typed out of
    // it takes the row out, typed back in brings it back.
    void aSearchedColumnFollowsTheTyping()
    {
        Models m;
        const qint64 a = m.add(QStringLiteral("写周报"));
        m.add(QStringLiteral("读书"));
        m.sheet.setColumn(KanbanColumn{}.withSearch(QStringLiteral("周报")));
        QCOMPARE(m.sheet.rowCount(), 1);
        Told told(m.sheet);
        Activity typed = m.activity(a);
        typed.title.set(QStringLiteral("写周"));
        m.lists().act(&ActivityOperations::updateActivity, typed);
        QCOMPARE(told.take(), (Counts{0, 0, 1, 0, 0, 0}));
        typed.title.set(QStringLiteral("写周报"));
        m.lists().act(&ActivityOperations::updateActivity, typed);
        QCOMPARE(told.take(), (Counts{0, 1, 0, 0, 0, 0}));
    }

    // The day's tables: rows come with a pick, move with a priority, go with
    // a withdrawal, and repaint for a tick. Another day is another set.
    void theDaysTablesFollowRowByRow()
    {
        Models m;
        Told todos(m.todos);
        Told schedules(m.schedules);
        const qint64 first = m.pick(m.add(QStringLiteral("first")));
        const qint64 second = m.pick(m.add(QStringLiteral("second")));
        const qint64 third = m.pick(m.add(QStringLiteral("third")));
        QCOMPARE(todos.take(), (Counts{0, 3, 0, 0, 0, 0}));
        const QPersistentModelIndex onThird =
            m.todos.index(m.todos.rowOf(third), TodayTableModel::TitleColumn);

        // A priority puts the row on top: one move.
        QCOMPARE(m.lists().act(&ActivityOperations::updateTodoPriority, third, 1),
                 ActivityOperations::PriorityOutcome::Updated);
        QCOMPARE(todos.take(), (Counts{0, 0, 0, 1, 1, 0}));
        QCOMPARE(onThird.row(), 0);
        QCOMPARE(onThird.column(), int(TodayTableModel::TitleColumn));

        // A tick repaints the row, every cell of it.
        m.lists().act(&ActivityOperations::updateTodoStatus, second, true);
        QCOMPARE(todos.changed.size(), 1);
        const QModelIndex from = todos.changed.first().at(0).value<QModelIndex>();
        const QModelIndex to = todos.changed.first().at(1).value<QModelIndex>();
        QCOMPARE(from.row(), m.todos.rowOf(second));
        QCOMPARE(to.row(), from.row());
        QCOMPARE(from.column(), 0);
        QCOMPARE(to.column(), TodayTableModel::ColumnCount - 1);
        QCOMPARE(todos.take(), (Counts{0, 0, 0, 0, 1, 0}));

        m.lists().act(&ActivityOperations::suspendTodo, first);
        QCOMPARE(todos.take(), (Counts{0, 0, 1, 0, 0, 0}));
        QCOMPARE(m.todos.rowCount(), 2);
        QCOMPARE(onThird.row(), 0);

        // An appointment today comes into the schedules; moved to tomorrow in
        // the sheet, it leaves them.
        Activity meeting = newactivity::appointment(m.fixture.context->ids());
        meeting.dueRange.set(DueRange{at("2026-12-15T15:00:00+01:00"), QStringLiteral("30")});
        m.lists().act(&ActivityOperations::addActivity, meeting);
        QCOMPARE(schedules.take(), (Counts{0, 1, 0, 0, 0, 0}));
        Activity moved = m.activity(*meeting.id);
        moved.dueRange.set(DueRange{at("2026-12-16T15:00:00+01:00"), QStringLiteral("30")});
        m.lists().act(&ActivityOperations::updateActivity, moved);
        QCOMPARE(schedules.take(), (Counts{0, 0, 1, 0, 0, 0}));
        QCOMPARE(todos.take(), (Counts{0, 0, 0, 0, 0, 0}));

        // Another day on show: a new set of rows.
        m.page.navigation().navigateDate(QStringLiteral("next"));
        QCOMPARE(todos.take(), (Counts{1, 0, 0, 0, 0, 0}));
        QCOMPARE(schedules.take(), (Counts{1, 0, 0, 0, 0, 0}));
        QCOMPARE(m.schedules.rowCount(), 1);
        QCOMPARE(m.todos.rowCount(), 0);
    }

    // The same deltas will come from outside an action (a merge, a sync):
    // ids the models never saw, moves, and a reload, which resets.
    void deltasFromOutsideAnAction()
    {
        Models m;
        const qint64 a = m.add(QStringLiteral("A"));
        m.add(QStringLiteral("B"));
        Told told(m.sheet);
        ListsDelta unknown;
        unknown.activities.update(987654);
        Q_EMIT m.lists().changed(unknown);
        QCOMPARE(told.take(), (Counts{0, 0, 0, 0, 0, 0}));
        ListsDelta moved;
        moved.activities.move(a);
        Q_EMIT m.lists().changed(moved); // rank order, not list order: nothing moves
        QCOMPARE(told.take(), (Counts{0, 0, 0, 0, 0, 0}));
        ListsDelta reloaded;
        reloaded.reloaded = true;
        Q_EMIT m.lists().changed(reloaded);
        QCOMPARE(told.take(), (Counts{1, 0, 0, 0, 0, 0}));
        Told todos(m.todos);
        Q_EMIT m.lists().changed(reloaded);
        QCOMPARE(todos.take(), (Counts{1, 0, 0, 0, 0, 0}));
    }
};

HOURBLOOM_TEST_MAIN(TestListModels, QApplication)
#include "TestListModels.moc"
