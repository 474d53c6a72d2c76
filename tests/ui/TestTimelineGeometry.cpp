#include "TestMain.h"
#include "ui/dayplan/TimelineGeometry.h"

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

using Column = TimelineGeometry::Column;

constexpr qint64 minuteMs = 60'000;
// 06:00 to 24:00 of some day, as the default timetable spans it.
constexpr qint64 dayStart = 1'765'774'800'000;
constexpr timeline::TimeRange workDay{dayStart, dayStart + 18 * 60 * minuteMs};

qint64 minutes(int m)
{
    return dayStart + m * minuteMs;
}

PomodoroSegment makeSegment(int index, SegmentType type, const char* category, int from, int to)
{
    PomodoroSegment s;
    s.index = index;
    s.type = type;
    s.category = QString::fromLatin1(category);
    s.start = minutes(from);
    s.end = minutes(to);
    return s;
}

TodoSegment planned(qint64 todo, int from, int to, bool overflow = false)
{
    TodoSegment entry;
    entry.todoId = todo;
    entry.start = minutes(from);
    entry.end = minutes(to);
    entry.overflow = overflow;
    return entry;
}

} // namespace

class TestTimelineGeometry final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theColumnsStandSideBySide()
    {
        const TimelineGeometry g(QSize(300, 800), workDay);
        const QList<Column> order{Column::Segments, Column::Planned, Column::Actual, Column::Spans};
        for (qsizetype i = 0; i < order.size(); ++i) {
            const QRectF column = g.column(order[i]);
            QVERIFY(column.width() > 0);
            QCOMPARE(column.height(), 800.0);
            if (i > 0) {
                QVERIFY2(g.column(order[i - 1]).right() < column.left(), "columns overlap");
            }
        }
        QVERIFY(g.column(Column::Segments).left() > 0);

        // Every box keeps to its own column.
        const TodoSegment entry = planned(1, 60, 85);
        QCOMPARE(g.plannedBox(entry).left(), g.column(Column::Planned).left());
        QCOMPARE(g.plannedBox(entry).width(), g.column(Column::Planned).width());
        QCOMPARE(g.actualBox(entry).left(), g.column(Column::Actual).left());
        const PomodoroSegment work = makeSegment(0, SegmentType::Work, "working", 60, 85);
        QCOMPARE(g.segmentBox(work).left(), g.column(Column::Segments).left());
        QVERIFY(g.segmentBox(work).contains(g.segmentNumber(work)));
        segments::ActualSpan span;
        span.start = minutes(60);
        span.end = minutes(200);
        QCOMPARE(g.spanBox(span).left(), g.column(Column::Spans).left());
        // A band crosses every column.
        QCOMPARE(g.band(minutes(0), minutes(180)).width(), 300.0);
    }

    // From the narrowest panel up: the tick labels, the columns, the bands'
    // labels and the marker never cover one another, and width goes to the columns.
    void theWidthIsShared_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<double>("columnWidth");
        QTest::newRow("the narrowest panel") << 60 << 1 << false << false << 13.0;
        QTest::newRow("narrow") << 100 << 4 << false << false << 13.0;
        QTest::newRow("the usual") << 120 << 4 << false << true << 14.0;
        QTest::newRow("wider") << 200 << 4 << true << true << 22.0;
        QTest::newRow("the widest") << 400 << 4 << true << true << 22.0;
    }
    void theWidthIsShared()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(bool, labels);
        const TimelineGeometry g(QSize(width, 800), workDay);
        const QList<Column> order{Column::Segments, Column::Planned, Column::Actual, Column::Spans};
        const QRectF marker = g.marker(400);
        QRectF used = g.tickLabel(400);
        int shown = 0;
        for (const Column which : order) {
            const QRectF box = g.box(which, minutes(0), minutes(60));
            QCOMPARE(g.isShown(which), !box.isEmpty());
            if (box.isEmpty()) {
                continue;
            }
            ++shown;
            QVERIFY2(box.left() > used.right(), qPrintable(QString::number(box.left())));
            QVERIFY(box.right() <= width);
            QVERIFY2(!box.intersects(marker), "a column under the marker");
            used = box;
        }
        QCOMPARE(shown, columns);
        QTEST(!marker.isEmpty(), "marker");
        QTEST(g.column(Column::Segments).width(), "columnWidth");
        const QRectF label = g.bandLabel(minutes(0), minutes(60));
        QCOMPARE(!label.isEmpty(), labels);
        if (labels) {
            QVERIFY(label.left() > used.right());
            QVERIFY(!label.intersects(marker));
        }
        // No badge to pick up where its column is not drawn.
        const TodoSegments entries{planned(1, 60, 85)};
        QCOMPARE(g.badge(entries[0]).isEmpty(), !g.isShown(Column::Planned));
        QCOMPARE(g.badgeAt(entries, QPointF(0, 0)), -1);
    }

    void timeRunsDownTheHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("tall") << 800;
        QTest::newRow("short") << 300;
        QTest::newRow("hardly any") << 50;
    }
    void timeRunsDownTheHeight()
    {
        QFETCH(int, height);
        const TimelineGeometry g(QSize(300, height), workDay);
        // The day fills the height but 50 pixels, below the bar's top.
        QCOMPARE(g.yOf(workDay.start), TimelineGeometry::barTop);
        QCOMPARE(g.yOf(workDay.end), TimelineGeometry::barTop + height - 50);
        const QRectF box = g.box(Column::Planned, minutes(60), minutes(85));
        QCOMPARE(box.top(), g.yOf(minutes(60)));
        QVERIFY(qAbs(box.height() - 25 * g.pxPerMinute()) < 1e-9);
        // An end before the start is no box at all, not a negative one.
        QCOMPARE(g.box(Column::Actual, minutes(85), minutes(60)).height(), 0.0);
        QCOMPARE(g.band(minutes(85), minutes(60)).height(), 0.0);
    }

    void theLineOfNowStaysWithinTheDay()
    {
        const TimelineGeometry g(QSize(300, 800), workDay);
        QCOMPARE(g.nowLine(workDay.start - 1), std::nullopt);
        QCOMPARE(g.nowLine(workDay.end + 1), std::nullopt);
        const std::optional<double> y = g.nowLine(minutes(247));
        QVERIFY(y.has_value());
        QCOMPARE(*y, g.yOf(minutes(247)));
        // The marker sits at the right end, and the strip painted again covers it.
        const QRect marker = g.marker(*y);
        QCOMPARE(marker.right(), 300 - 1);
        QVERIFY(g.lineStrip(*y).contains(marker));

        // A day without a timetable has no scale and no line.
        const TimelineGeometry empty(QSize(300, 800), {});
        QCOMPARE(empty.pxPerMinute(), 0.0);
        QCOMPARE(empty.nowLine(minutes(247)), std::nullopt);
    }

    void badgesAreFoundWhereTheyAreDrawn()
    {
        const TimelineGeometry g(QSize(300, 800), workDay);
        const TodoSegments entries{planned(1, 180, 205), planned(2, 210, 235),
                                   planned(3, 1080, 1105, true)};
        const QRectF badge = g.badge(entries[1]);
        QCOMPARE(badge.size(), QSizeF(15, 15));
        QCOMPARE(badge.center(), g.plannedBox(entries[1]).center());
        QCOMPARE(g.badgeAt(entries, badge.center()), 1);
        QCOMPARE(g.badgeAt(entries, g.badge(entries[0]).topLeft() + QPointF(1, 1)), 0);
        // An overflow entry has no badge and cannot be picked up.
        QVERIFY(g.badge(entries[2]).isEmpty());
        QCOMPARE(g.badgeAt(entries, g.plannedBox(entries[2]).center()), -1);
        // Beside the badges, in the segments' column, nothing is picked up.
        QCOMPARE(g.badgeAt(entries,
                           QPointF(g.column(Column::Segments).center().x(), badge.center().y())),
                 -1);
    }

    void aDropFindsItsWorkSegment_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("place");
        QTest::newRow("first working") << 0 << QStringLiteral("working") << 0;
        QTest::newRow("a break") << 1 << QString() << -1;
        QTest::newRow("first living") << 2 << QStringLiteral("living") << 0;
        QTest::newRow("second working") << 4 << QStringLiteral("working") << 1;
        QTest::newRow("an appointment") << 5 << QString() << -1;
    }
    void aDropFindsItsWorkSegment()
    {
        QFETCH(int, segment);
        QFETCH(QString, category);
        QFETCH(int, place);
        const TimelineGeometry g(QSize(300, 800), workDay);
        const PomodoroSegments day{
            makeSegment(0, SegmentType::Work, "working", 180, 205),
            makeSegment(1, SegmentType::Break, "working", 205, 210),
            makeSegment(2, SegmentType::Work, "living", 210, 235),
            makeSegment(3, SegmentType::Break, "living", 235, 240),
            makeSegment(4, SegmentType::Work, "working", 240, 265),
            makeSegment(5, SegmentType::Schedule, "schedule", 265, 325),
        };
        const QPointF centre = g.segmentBox(day[segment]).center();
        const auto found = g.workSegmentAt(day, centre);
        if (place < 0) {
            QCOMPARE(found, std::nullopt);
        } else {
            QCOMPARE(found, std::optional(std::pair{category, qsizetype(place)}));
        }
        // The same height in the planned column is no segment.
        QCOMPARE(g.workSegmentAt(day, QPointF(g.column(Column::Planned).center().x(), centre.y())),
                 std::nullopt);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestTimelineGeometry)
#include "TestTimelineGeometry.moc"
