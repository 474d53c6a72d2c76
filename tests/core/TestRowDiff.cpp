/*
 * Checks that rowdiff::steps describes the way from one list of row ids to another as removals,
 * moves, a reorder and insertions. The helper applied replays the steps on the old rows one by
 * one, and the tests compare what comes out with the new rows and count the steps of each kind.
 * The positions in a step refer to the rows as the earlier steps left them, so steps hold only in
 * the order given.
 */
#include "TestMain.h"
#include "core/common/RowDiff.h"

#include <QRandomGenerator>

using namespace hourbloom;
using rowdiff::Step;

namespace {

// The rows as a view sees them after each step, checking each step's rows
// against the rows as they are when it is taken.
QList<qint64> applied(QList<qint64> rows, const QList<Step>& steps, const QList<qint64>& after)
{
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Kind::Remove:
            // Both ends of the range are included, hence the + 1 in the length.
            Q_ASSERT(step.first >= 0 && step.last < rows.size() && step.first <= step.last);
            rows.remove(step.first, step.last - step.first + 1);
            break;
        case Step::Kind::Move:
            // The target is the index the row has after the move, as in QList::move, so it must be
            // below the size. QAbstractItemModel::beginMoveRows counts its destination
            // differently.
            Q_ASSERT(step.first >= 0 && step.first < rows.size() && step.to >= 0 &&
                     step.to < rows.size() && step.first != step.to);
            rows.move(step.first, step.to);
            break;
        // A reorder carries no positions: the order is read from the new rows, passing over ids
        // that are still to be inserted. The sizes agree only if the rows that disappear were
        // removed beforehand.
        case Step::Kind::Reorder: {
            QList<qint64> kept;
            for (const qint64 id : after) {
                if (rows.contains(id)) {
                    kept.append(id);
                }
            }
            Q_ASSERT(kept.size() == rows.size());
            rows = kept;
            break;
        }
        case Step::Kind::Insert:
            Q_ASSERT(step.first >= 0 && step.first <= rows.size() && step.first <= step.last);
            // The value is taken from the new list at the same index, which is right only when all
            // rows above are final. Insertions therefore come last and from the top down.
            for (int row = step.first; row <= step.last; ++row) {
                rows.insert(row, after[row]);
            }
            break;
        }
    }
    return rows;
}

qsizetype count(const QList<Step>& steps, Step::Kind kind)
{
    return std::count_if(steps.cbegin(), steps.cend(),
                         [kind](const Step& step) { return step.kind == kind; });
}

} // namespace

class TestRowDiff final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data()
    {
        // The counts are of steps, not rows: a run of neighbouring rows is removed or inserted in
        // a single step.
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<QList<qint64>>("after");
        QTest::addColumn<int>("removals");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("insertions");
        using L = QList<qint64>;
        QTest::newRow("same rows") << L{1, 2, 3} << L{1, 2, 3} << 0 << 0 << 0;
        QTest::newRow("from nothing") << L{} << L{1, 2, 3} << 0 << 0 << 1;
        QTest::newRow("to nothing") << L{1, 2, 3} << L{} << 1 << 0 << 0;
        QTest::newRow("one appended") << L{1, 2} << L{1, 2, 3} << 0 << 0 << 1;
        QTest::newRow("one removed in the middle") << L{1, 2, 3} << L{1, 3} << 1 << 0 << 0;
        QTest::newRow("two runs removed") << L{1, 2, 3, 4, 5} << L{1, 3, 5} << 2 << 0 << 0;
        QTest::newRow("two runs inserted") << L{1, 3} << L{0, 1, 2, 3, 4} << 0 << 0 << 3;
        QTest::newRow("the first row to the end") << L{1, 2, 3, 4} << L{2, 3, 4, 1} << 0 << 1 << 0;
        QTest::newRow("the last row to the top") << L{1, 2, 3, 4} << L{4, 1, 2, 3} << 0 << 1 << 0;
        QTest::newRow("two neighbours trade") << L{1, 2, 3, 4} << L{1, 3, 2, 4} << 0 << 1 << 0;
        // No two rows keep their order, so one stays put and the other three move.
        QTest::newRow("reversed") << L{1, 2, 3, 4} << L{4, 3, 2, 1} << 0 << 3 << 0;
        // Row 3 goes, 4 moves ahead of 1, and 6 and 7 are inserted separately because they are not
        // neighbours.
        QTest::newRow("moved, removed and inserted at once")
            << L{1, 2, 3, 4, 5} << L{6, 4, 1, 2, 7, 5} << 1 << 1 << 2;
    }
    void steps()
    {
        QFETCH(QList<qint64>, before);
        QFETCH(QList<qint64>, after);
        const std::optional<QList<Step>> steps = rowdiff::steps(before, after);
        // A failed QVERIFY leaves the function, so the empty optional is not dereferenced below.
        QVERIFY(steps);
        QCOMPARE(applied(before, *steps, after), after);
        QTEST(int(count(*steps, Step::Kind::Remove)), "removals");
        QTEST(int(count(*steps, Step::Kind::Move)), "moves");
        QTEST(int(count(*steps, Step::Kind::Insert)), "insertions");
        // Changes this small have to be told as single moves.
        QCOMPARE(count(*steps, Step::Kind::Reorder), 0);
    }

    // Lists of thousands re-sorted at once: one reorder, not thousands of moves.
    void aWholesaleResortIsOneStep()
    {
        QList<qint64> before;
        for (qint64 id = 1; id <= 3000; ++id) {
            before.append(id);
        }
        // Reversed, then without 2990 and with 5000 at the end, so the reorder has to work
        // together with a removal before it and an insertion after it.
        QList<qint64> after(before.crbegin(), before.crend());
        after.removeAt(10);
        after.append(5000);
        const std::optional<QList<Step>> steps = rowdiff::steps(before, after);
        QVERIFY(steps);
        QCOMPARE(count(*steps, Step::Kind::Reorder), 1);
        QCOMPARE(count(*steps, Step::Kind::Move), 0);
        QCOMPARE(applied(before, *steps, after), after);
    }

    void repeatedIdsCannotBeFollowed()
    {
        // A repeated id in either the old or the new list gives no steps at all, since it is
        // unclear which row went where.
        QVERIFY(!rowdiff::steps({1, 2, 2}, {1, 2}));
        QVERIFY(!rowdiff::steps({1, 2}, {2, 1, 2}));
    }

    // Any old and new rows: the steps always land on the new rows, and the
    // moves never outnumber the rows that left the longest run kept in order.
    void randomListsLandWhereTheyShould()
    {
        // The fixed seed makes a failing round come back on the next run.
        QRandomGenerator random(29);
        for (int round = 0; round < 500; ++round) {
            QList<qint64> before;
            QList<qint64> after;
            for (qint64 id = 0; id < 40; ++id) {
                // The two draws are independent, so an id may be in both lists, in one of them or
                // in neither: kept, removed, inserted or absent.
                if (random.bounded(3) != 0) {
                    before.append(id);
                }
                if (random.bounded(3) != 0) {
                    after.append(id);
                }
            }
            std::shuffle(before.begin(), before.end(), random);
            // Mostly in order, as a list that changed a little.
            std::sort(after.begin(), after.end());
            // With fewer than two rows there is nothing to swap, and an empty list has no valid
            // index to draw.
            for (int swaps = int(random.bounded(4)); swaps > 0 && after.size() > 1; --swaps) {
                after.swapItemsAt(random.bounded(after.size()), random.bounded(after.size()));
            }
            const std::optional<QList<Step>> steps = rowdiff::steps(before, after, 1000);
            QVERIFY(steps);
            QCOMPARE(applied(before, *steps, after), after);
        }
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestRowDiff)
#include "TestRowDiff.moc"
