#include "TestMain.h"
#include "TimeZone.h"
#include "core/review/ReviewStats.h"
#include "core/review/ReviewTable.h"

#include <QDateTime>

using namespace hourbloom;
using namespace hourbloom::review;
using namespace Qt::StringLiterals;

namespace {

Todo todo(const char* when, const char* type, QList<qint64> estimate, QList<qint64> real,
          ActivityStatus status, qint64 activityId = 0)
{
    Todo t;
    t.id.set(at(when));
    // A type text that readPomoType does not accept leaves pomoType unset instead of failing the
    // test here.
    if (const auto parsed = recordjson::readPomoType(QString::fromUtf8(type))) {
        t.pomoType.set(*parsed);
    }
    if (!estimate.isEmpty()) {
        t.estPomo.set(std::move(estimate));
    }
    t.realPomo.set(std::move(real));
    t.status.set(status);
    if (activityId != 0) {
        t.activityId.set(activityId);
    }
    return t;
}

// Serves for energy and reward alike; which of the two it is depends on the list of the task it is
// put in.
RatingRecord rating(const char* when, qint64 value)
{
    RatingRecord r;
    r.id.set(at(when));
    r.value.set(value);
    return r;
}

InterruptionRecord interruption(const char* when, InterruptionClass kind)
{
    InterruptionRecord r;
    r.id.set(at(when));
    r.interruptionClass.set(kind);
    return r;
}

} // namespace

// The zone is a member, so it is in place before the first test function runs. The clock change in
// daylightSavingDays exists only in a zone such as this one.
class TestReviewStats final : public QObject
{
    Q_OBJECT

    const ScopedTimeZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    // Under the chart: a dozen labels at most, evenly spaced, never two side
    // by side, and none at either end once some are left out.
    void axisLabelsAreThinned_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("a week, every day") << 7;
        QTest::newRow("a month") << 30;
        QTest::newRow("a quarter") << 90;
        QTest::newRow("the longest range") << review::maxDays;
    }
    void axisLabelsAreThinned()
    {
        QFETCH(int, count);
        QStringList labels;
        for (int i = 0; i < count; ++i) {
            // Each label is its own index, so a label that ends up at another position shows at
            // once in the comparison below.
            labels << QString::number(i);
        }
        const QStringList shown = review::thinnedLabels(labels);
        // Left-out labels become empty strings and keep their place, because the axis needs one
        // entry per bar.
        QCOMPARE(shown.size(), labels.size());
        const bool thinned = count > review::maxAxisLabels;
        QCOMPARE(shown.first().isEmpty(), thinned);
        QCOMPARE(shown.last().isEmpty(), thinned);
        qsizetype written = 0;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i].isEmpty()) {
                continue;
            }
            ++written;
            QCOMPARE(shown[i], labels[i]);
            // The test for i == 0 has to come before shown[i - 1], which would otherwise read
            // ahead of the first entry.
            QVERIFY2(count <= review::maxAxisLabels || i == 0 || shown[i - 1].isEmpty(),
                     "two labels side by side");
        }
        QVERIFY(written <= review::maxAxisLabels);
        // The lower bound keeps an answer that blanks nearly everything from passing. Short lists
        // are measured by their own length.
        QVERIFY(written >= std::min(count, review::maxAxisLabels / 2));
    }

    // One day's plan, summed as the review shows it: cancelled todos were
    // planned, withdrawn ones were not; a 🍒 is half; accuracy is read on
    // finished todos.
    void aDayAddsUp()
    {
        const TodoList todos{
            todo("2026-12-14T09:00", "🍅", {3, 2}, {3, 2}, ActivityStatus::Done),
            todo("2026-12-14T09:01", "🍒", {4}, {2}, ActivityStatus::Done),
            todo("2026-12-14T09:02", "🍅", {2}, {0}, ActivityStatus::Cancelled),
            todo("2026-12-14T09:03", "🍅", {5}, {}, ActivityStatus::Suspended),
            todo("2026-12-14T09:04", "🍅", {}, {1}, ActivityStatus::Done),
            todo("2026-12-14T09:05", "🍇", {1}, {0}, ActivityStatus::Ongoing),
        };
        const QList<PeriodRow> rows =
            overTime(todos, {}, QDate(2026, 12, 14), QDate(2026, 12, 15), Period::Day);
        QCOMPARE(rows.size(), 2);
        const Figures& f = rows[0].figures;
        QCOMPARE(f.todosPlanned, 5);
        QCOMPARE(f.todosDone, 3);
        QCOMPARE(f.firstEstimate, 3 + 2 + 2 + 1.0);
        QCOMPARE(f.reestimates, 2.0);
        QCOMPARE(f.real, 5 + 1 + 0 + 1 + 0.0);
        QCOMPARE(f.estimatedTodos, 4);
        QCOMPARE(f.reestimatedTodos, 1);
        QCOMPARE(f.accuracy(), std::optional<double>((5 + 1) / (3 + 2.0)));
        QCOMPARE(f.reestimatedShare(), std::optional<double>(0.25));
        QCOMPARE(f.realTomatoes, 6.0);
        QCOMPARE(f.realCherries, 1.0);
        QCOMPARE(f.realGrapes, 0.0);
        // The empty day is there, with nothing to divide.
        QCOMPARE(rows[1].start, QDate(2026, 12, 15));
        QCOMPARE(rows[1].figures.todosPlanned, 0);
        QCOMPARE(rows[1].figures.accuracy(), std::nullopt);
        QCOMPARE(rows[1].figures.interruptionsPerPomodoro(), std::nullopt);
    }

    void periods_data()
    {
        // Weeks start on Monday, whichever month or year that Monday lies in: 1 January 2027 is a
        // Friday, so its week starts on 28 December 2026.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QDate>("start");
        QTest::newRow("a day") << QDate(2026, 12, 16) << Period::Day << QDate(2026, 12, 16);
        QTest::newRow("Wednesday's week")
            << QDate(2026, 12, 16) << Period::Week << QDate(2026, 12, 14);
        QTest::newRow("Sunday ends the week")
            << QDate(2026, 12, 20) << Period::Week << QDate(2026, 12, 14);
        QTest::newRow("a week across the year")
            << QDate(2027, 1, 1) << Period::Week << QDate(2026, 12, 28);
        QTest::newRow("a month") << QDate(2026, 2, 28) << Period::Month << QDate(2026, 2, 1);
    }
    void periods()
    {
        QFETCH(QDate, date);
        QFETCH(Period, period);
        QFETCH(QDate, start);
        QCOMPARE(periodStart(date, period), start);
    }

    // The day the clocks go forward has 23 hours and is still one day; weeks
    // and months gather the days around it.
    void daylightSavingDays()
    {
        const TodoList todos{
            todo("2026-03-29T00:30", "🍅", {1}, {1}, ActivityStatus::Done),
            todo("2026-03-29T23:30", "🍅", {1}, {1}, ActivityStatus::Done),
            todo("2026-03-30T00:10", "🍅", {1}, {1}, ActivityStatus::Done),
        };
        const QList<PeriodRow> days =
            overTime(todos, {}, QDate(2026, 3, 29), QDate(2026, 3, 30), Period::Day);
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].figures.todosDone, 2);
        QCOMPARE(days[1].figures.todosDone, 1);
        const QList<PeriodRow> weeks =
            overTime(todos, {}, QDate(2026, 3, 23), QDate(2026, 4, 5), Period::Week);
        QCOMPARE(weeks.size(), 2);
        QCOMPARE(weeks[0].figures.todosDone, 2);
        QCOMPARE(weeks[1].figures.todosDone, 1);
        const QList<PeriodRow> months =
            overTime(todos, {}, QDate(2026, 3, 1), QDate(2026, 4, 30), Period::Month);
        QCOMPARE(months.size(), 2);
        QCOMPARE(months[0].figures.real, 3.0);
    }

    // Interruptions per real pomodoro, energy and reward by day and by the
    // hour they were noted.
    void recordsOfTheTasks()
    {
        TrackedTask task;
        task.energyRecords.set({rating("2026-12-14T09:10", 8), rating("2026-12-14T15:40", 4)});
        task.rewardRecords.set({rating("2026-12-14T09:50", 6)});
        task.interruptionRecords.set({interruption("2026-12-14T09:20", InterruptionClass::I),
                                      interruption("2026-12-14T09:30", InterruptionClass::E),
                                      interruption("2026-12-14T10:30", InterruptionClass::E),
                                      interruption("2026-12-20T10:30", InterruptionClass::E)});
        const TodoList todos{todo("2026-12-14T08:00", "🍅", {4}, {4}, ActivityStatus::Done)};
        const QList<PeriodRow> rows =
            overTime(todos, {task}, QDate(2026, 12, 14), QDate(2026, 12, 14), Period::Day);
        QCOMPARE(rows.size(), 1);
        const Figures& f = rows[0].figures;
        QCOMPARE(f.internalInterruptions, 1);
        QCOMPARE(f.externalInterruptions, 2); // the one of the 20th is outside the range
        // One internal and two external interruptions over 4 real pomodoros: 3 / 4.
        QCOMPARE(f.interruptionsPerPomodoro(), std::optional<double>(0.75));
        QCOMPARE(f.averageEnergy(), std::optional<double>(6.0));
        QCOMPARE(f.averageReward(), std::optional<double>(6.0));

        // There is a row for each hour of the clock, empty or not, so the index is the hour: the
        // rating of 09:10 is in row 9 and that of 15:40 in row 15.
        const QList<HourRow> hours = byHour({task}, QDate(2026, 12, 14), QDate(2026, 12, 14));
        QCOMPARE(hours.size(), 24);
        QCOMPARE(hours[9].figures.averageEnergy(), std::optional<double>(8.0));
        QCOMPARE(hours[9].figures.averageReward(), std::optional<double>(6.0));
        QCOMPARE(hours[15].figures.averageEnergy(), std::optional<double>(4.0));
        QCOMPARE(hours[12].figures.averageEnergy(), std::nullopt);
    }

    void byTheTagsOfTheActivities()
    {
        Activity tagged;
        tagged.id.set(1);
        tagged.tagIds.set({7, 3, 7});
        Activity plain;
        plain.id.set(2);
        const TodoList todos{
            todo("2026-12-14T09:00", "🍅", {2}, {2}, ActivityStatus::Done, 1),
            todo("2026-12-14T10:00", "🍅", {1}, {3}, ActivityStatus::Done, 2),
            todo("2026-12-14T11:00", "🍅", {1}, {1}, ActivityStatus::Done, 99), // gone
        };
        const QList<TagRow> rows =
            byTag(todos, {tagged, plain}, QDate(2026, 12, 14), QDate(2026, 12, 14));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].tagId, 0);
        QCOMPARE(rows[0].figures.todosPlanned, 2);
        QCOMPARE(rows[0].figures.real, 4.0);
        QCOMPARE(rows[1].tagId, 3);
        QCOMPARE(rows[2].tagId, 7);
        QCOMPARE(rows[2].figures.todosPlanned, 1); // a tag named twice counts once
    }

    // Stored data never makes the review walk unbounded ranges.
    void aHugeRangeIsCut()
    {
        const QList<PeriodRow> rows =
            overTime({}, {}, QDate(1900, 1, 1), QDate(2026, 12, 16), Period::Day);
        // The cut drops the oldest days and keeps the end of the range.
        QCOMPARE(rows.size(), maxDays);
        QCOMPARE(rows.last().start, QDate(2026, 12, 16));
        // An invalid date gives no rows at all.
        QVERIFY(overTime({}, {}, QDate(), QDate(2026, 1, 1), Period::Day).isEmpty());
        // From and to given the wrong way round still mean the same days.
        QCOMPARE(overTime({}, {}, QDate(2026, 1, 3), QDate(2026, 1, 1), Period::Day).size(), 3);
    }

    void csvForSpreadsheets()
    {
        // The bytes start with the UTF-8 byte order mark, which mid(3) skips. Rows end in CRLF,
        // while a line feed inside a field stays as it is. A field with a comma, quote or line
        // break is quoted and its inner quotes are doubled; an empty field is written as nothing.
        const QByteArray text = csv({u"日期"_s, u"备注"_s},
                                    {{u"2026-12-14"_s, u"说 \"好\", 然后\n走"_s}, {u"x"_s, u""_s}});
        QVERIFY(text.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(text.mid(3)),
                 u"日期,备注\r\n2026-12-14,\"说 \"\"好\"\", 然后\n走\"\r\nx,\r\n"_s);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestReviewStats)
#include "TestReviewStats.moc"
