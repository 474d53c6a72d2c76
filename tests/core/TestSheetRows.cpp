/*
 * Checks which activities a column shows and in what order, and how typed, dragged and stored
 * input is turned into dates, ranks, columns and tags. Small sheets are built in memory with known
 * ids; columnRows() returns rows as an index and a depth, and shownIds() turns them into ids so
 * that selection and order are compared together. Ranks go round in a loop: dragOrder() gives the
 * new id order, writeRanks() turns it into JSON, readRanks() reads it back, and columnRows() sorts
 * by it. Calendar checks take a fixed day as an argument, so they do not depend on the clock. Only
 * the tag picker's listing test uses a store.
 */
#include "StoreFixture.h"
#include "TestMain.h"
#include "core/activities/KanbanColumn.h"
#include "core/activities/SheetRows.h"
#include "core/activities/TagPicker.h"
#include "core/activities/TagStore.h"

#include <QDateTime>

// Lets a QVariant carry the type, as QTest::addColumn and QFETCH need. The macro has to stand
// outside any namespace, with the type's full name.
Q_DECLARE_METATYPE(hourbloom::KanbanColumn)

using namespace hourbloom;
using namespace hourbloom::sheetrows;

namespace {

// Passed to each function that needs the current day. It lies late in the year, so a typed "1/5"
// shows that the current year is used even for a day already past.
const QDate today(2026, 12, 15);

// Local time, since QDateTime is given no time zone; the expected values are built the same way,
// so the tests hold in any zone where these hours exist.
qint64 at(QDate day, int hour = 10)
{
    return QDateTime(day, QTime(hour, 0)).toMSecsSinceEpoch();
}

// Without a title the activity is called "to-do" plus its id, for example "to-do 21". The drag
// test searches for "to-do" to match all its rows, so changing this text would break it.
Activity todo(qint64 id, const QString& title = QString())
{
    Activity a;
    a.id.set(id);
    a.activityClass.set(ActivityClass::T);
    a.title.set(title.isEmpty() ? QStringLiteral("to-do %1").arg(id) : title);
    return a;
}

Activity appointment(qint64 id, std::optional<qint64> start)
{
    Activity a = todo(id);
    a.activityClass.set(ActivityClass::S);
    if (start) {
        a.dueRange.set(DueRange{start, QStringLiteral("30")});
    }
    return a;
}

// A sheet that tells the filters apart.
ActivitySheet fixture()
{
    // Ids 1 to 7 are given in list order, and the expected lists in filtersList_data() refer to
    // them. Each activity differs in what decides a filter: class, due day, status, parent or
    // interruption. Changing one here can alter several of those lists.
    ActivitySheet sheet;
    Activity dueToday = todo(1, QStringLiteral("Write the report"));
    dueToday.dueDate.set(at(today));
    sheet.append(dueToday);
    sheet.append(appointment(2, std::nullopt)); // no time yet: due today
    Activity cancelled = appointment(3, at(today, 15));
    cancelled.status.set(ActivityStatus::Cancelled);
    sheet.append(cancelled);
    // Due today but done, so its absence from the "due today" list can only come from its status.
    Activity done = todo(4);
    done.status.set(ActivityStatus::Done);
    done.dueDate.set(at(today));
    sheet.append(done);
    // The title contains the first half of the label 全部活动, which lets one row show that part of a
    // label is searched for as plain text.
    Activity parent = todo(5, QStringLiteral("全部 the parent"));
    sheet.append(parent);
    Activity child = todo(6);
    // The child is an interruption and its parent is not, so the interruption filter matches the
    // child alone.
    child.parentId.set(5);
    child.interruption.set(InterruptionClass::I);
    sheet.append(child);
    Activity call = appointment(7, at(today.addDays(1)));
    call.interruption.set(InterruptionClass::E);
    sheet.append(call);
    return sheet;
}

// Gives the ids in display order, so a comparison checks the order as well as the selection. A row
// holds a position in the sheet, not an id, and must be looked up in the same sheet it was made
// from.
QList<qint64> shownIds(const ActivitySheet& sheet, const KanbanColumn& column,
                       const Ranks& ranks = {})
{
    QList<qint64> ids;
    for (const Row& row : columnRows(sheet, column, ranks, today)) {
        ids.append(sheet[row.index].id.valueOr(0));
    }
    return ids;
}

KanbanColumn filtered(const QString& key)
{
    return KanbanColumn{}.withFilter(key);
}

} // namespace

class TestSheetRows final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filtersList_data()
    {
        QTest::addColumn<KanbanColumn>("column");
        QTest::addColumn<QList<qint64>>("ids");
        // A child is shown under its parent, never alone.
        QTest::newRow("all") << filtered(QStringLiteral("all")) << QList<qint64>{1, 2, 5, 6, 7};
        // The cancelled 3 is listed here although "all" leaves it out, the untimed appointment 2
        // counts as today, and the done 4 is missing.
        QTest::newRow("due today") << filtered(QStringLiteral("today")) << QList<qint64>{1, 2, 3};
        QTest::newRow("interruptions: a child without its parent is hidden")
            << filtered(QStringLiteral("interrupt")) << QList<qint64>{7};
        // Leaves out the done 4. The child 6 appears because its parent 5 passes the filter too.
        QTest::newRow("to-dos") << filtered(QStringLiteral("todo")) << QList<qint64>{1, 5, 6};
        // Leaves out the cancelled 3, which is an appointment as well.
        QTest::newRow("appointments")
            << filtered(QStringLiteral("schedule")) << QList<qint64>{2, 7};
        QTest::newRow("cancelled") << filtered(QStringLiteral("cancelled")) << QList<qint64>{3};
        // The spaces around the label are ignored, and the whole label acts like choosing the
        // filter, so the list equals that of "all".
        QTest::newRow("a filter's label typed")
            << KanbanColumn{}.withSearch(QStringLiteral(" 全部活动 "))
            << QList<qint64>{1, 2, 5, 6, 7};
        QTest::newRow("free text, any case")
            << KanbanColumn{}.withSearch(QStringLiteral("REPORT")) << QList<qint64>{1};
        // Only the title of 5 contains the text. Its child 6 is not pulled in, since a row has to
        // match by itself.
        QTest::newRow("part of a label searches titles")
            << KanbanColumn{}.withSearch(QStringLiteral("全部")) << QList<qint64>{5};
        QTest::newRow("nothing typed lists nothing")
            << KanbanColumn{}.withSearch(QStringLiteral("  ")) << QList<qint64>{};
        QTest::newRow("an unknown filter lists nothing")
            << KanbanColumn{1, QStringLiteral("later"), QString()} << QList<qint64>{};
    }
    void filtersList()
    {
        QFETCH(KanbanColumn, column);
        QFETCH(QList<qint64>, ids);
        QCOMPARE(shownIds(fixture(), column), ids);
    }

    void typingAndChoosing()
    {
        // Typing a filter's complete label sets the filter key; any other text clears the key and
        // stays as a search.
        const KanbanColumn typed = KanbanColumn{}.withSearch(QStringLiteral("全部活动"));
        QCOMPARE(typed.filterKey, std::optional<QString>(QStringLiteral("all")));
        const KanbanColumn free = KanbanColumn{}.withSearch(QStringLiteral("全部"));
        QCOMPARE(free.filterKey, std::nullopt);
        QCOMPARE(free.search, QStringLiteral("全部"));
        // Choosing a filter replaces the free text with that filter's label, so the search field
        // shows what is in force.
        const KanbanColumn chosen = free.withFilter(QStringLiteral("cancelled"));
        QCOMPARE(chosen.filterKey, std::optional<QString>(QStringLiteral("cancelled")));
        QCOMPARE(chosen.search, QStringLiteral("取消任务"));
    }

    void rowsFollowRanksWithChildrenBelowTheirParents()
    {
        ActivitySheet sheet{todo(1), todo(2), todo(3), todo(4), todo(5)};
        // These are list positions: 3 and 4 hold ids 4 and 5, which both become children of id 2.
        sheet[3].parentId.set(2);
        sheet[4].parentId.set(2);
        // Among the roots, 3 has rank 0, 2 has rank 1 and 1 has none, giving 3, 2, 1. Below 2, the
        // child 5 (rank 2) comes before 4 (rank 3), so the display order is 3, 2, 5, 4, 1.
        const Ranks ranks{{3, 0}, {2, 1}, {5, 2}, {4, 3}};
        // Unranked rows come last, in list order; children keep their own ranks.
        QCOMPARE(shownIds(sheet, KanbanColumn{}, ranks), (QList<qint64>{3, 2, 5, 4, 1}));
        const QList<Row> rows = columnRows(sheet, KanbanColumn{}, ranks, today);
        // The third row is the child 5, one level below its parent; the first is the root 3.
        QCOMPARE(rows[2].depth, 1);
        QCOMPARE(rows[0].depth, 0);

        // Data where two rows are each other's parent shows neither, and does not hang.
        ActivitySheet loop{todo(1), todo(2)};
        loop[0].parentId.set(2);
        loop[1].parentId.set(1);
        QCOMPARE(shownIds(loop, KanbanColumn{}), QList<qint64>{});
    }

    void ranksAreReadCheckedAndWrittenByPosition()
    {
        // One usable entry and three to be dropped: an infinite rank, a key that is not a number,
        // and a rank stored as a string. Bad entries are skipped one by one and do not spoil the
        // good one.
        const QJsonObject stored{{QStringLiteral("11"), 2},
                                 {QStringLiteral("12"), qInf()},
                                 {QStringLiteral("x"), 1},
                                 {QStringLiteral("13"), QStringLiteral("3")}};
        QCOMPARE(readRanks(stored), (Ranks{{11, 2}}));
        // The rank is the position in the given list, whatever the size of the ids: 30 comes first
        // and gets 0.
        QCOMPARE(writeRanks({30, 10, 20}), (QJsonObject{{QStringLiteral("30"), 0},
                                                        {QStringLiteral("10"), 1},
                                                        {QStringLiteral("20"), 2}}));
    }

    void countdownTints_data()
    {
        // The tint travels as an int, so the enum needs no meta-type declaration; the test casts
        // the result to match.
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("tint");
        QTest::newRow("today") << 0 << int(Countdown::Red);
        QTest::newRow("tomorrow") << 1 << int(Countdown::DeepOrange);
        QTest::newRow("in two days") << 2 << int(Countdown::Orange);
        QTest::newRow("in three days") << 3 << int(Countdown::Yellow);
        QTest::newRow("in four days") << 4 << int(Countdown::None);
        QTest::newRow("yesterday") << -1 << int(Countdown::Blue);
    }
    void countdownTints()
    {
        QFETCH(int, days);
        QFETCH(int, tint);
        // Late in the evening still counts by the calendar day.
        QCOMPARE(int(countdown(at(today.addDays(days), 23), today)), tint);
        // No due date gives the same tint as a date more than three days off.
        QCOMPARE(countdown(std::nullopt, today), Countdown::None);
    }

    void typedDatesAndTimes_data()
    {
        // Selects the parser: true for a clock time, false for a month and day.
        QTest::addColumn<bool>("time");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QDateTime>("when"); // null: cleared
        QTest::newRow("a day") << false << QStringLiteral("12/31") << true
                               << QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        // Spaces and single digits are accepted. The order is month/day, and the year is that of
        // the given today, so this is 5 January 2026 although that day is past.
        QTest::newRow("short") << false << QStringLiteral(" 1/5 ") << true
                               << QDateTime(QDate(2026, 1, 5), QTime(0, 0));
        // Clearing the field is valid input that yields no date. That differs from the invalid
        // rows, where the result must be refused.
        QTest::newRow("cleared") << false << QString() << true << QDateTime();
        // Must be refused, not rolled over into March.
        QTest::newRow("no such day") << false << QStringLiteral("02/30") << false << QDateTime();
        // Read as a floating-point number, "1e1" would be 10 and pass as October, so the parts
        // have to be plain digits.
        QTest::newRow("not a day") << false << QStringLiteral("1e1/5") << false << QDateTime();
        // Without an earlier time to take the day from, the time falls on today.
        QTest::newRow("a time") << true << QStringLiteral("09:30") << true
                                << QDateTime(today, QTime(9, 30));
        QTest::newRow("no such time") << true << QStringLiteral("24:10") << false << QDateTime();
        QTest::newRow("three parts") << true << QStringLiteral("1:2:3") << false << QDateTime();
    }
    void typedDatesAndTimes()
    {
        QFETCH(bool, time);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QDateTime, when);
        const TypedDate typed = time ? parseClockTime(text, std::nullopt, today)
                                     : parseMonthDay(text, std::nullopt, today);
        QCOMPARE(typed.valid, valid);
        // The value is looked at only for valid input; for invalid text nothing is demanded of it.
        if (valid) {
            QCOMPARE(typed.ms.has_value(), when.isValid());
            if (when.isValid()) {
                QCOMPARE(*typed.ms, when.toMSecsSinceEpoch());
            }
        }
        // A time keeps the appointment's day.
        const qint64 later = at(today.addDays(3), 8);
        // The earlier value is 18 December at 08:00, so typing 7:05 gives 18 December at 07:05 and
        // not 15 December.
        QCOMPARE(*parseClockTime(QStringLiteral("7:05"), later, today).ms,
                 QDateTime(today.addDays(3), QTime(7, 5)).toMSecsSinceEpoch());
    }

    void dragging_data()
    {
        QTest::addColumn<qint64>("dragged");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QList<qint64>>("order"); // empty: no move
        // Shown: 1, 2 (children 21, 22), 3, 4 (cancelled)
        QTest::newRow("a root below another moves with its children")
            << qint64(2) << qint64(3) << QList<qint64>{1, 3, 2, 21, 22, 4};
        // The direction decides the side: a row dragged up lands before the target, so 3 goes
        // ahead of 1, while in the row above 2 is dragged down and lands after 3.
        QTest::newRow("a root above another")
            << qint64(3) << qint64(1) << QList<qint64>{3, 1, 2, 21, 22, 4};
        // The siblings 21 and 22 change places inside their parent's block, and the roots around
        // them stay put.
        QTest::newRow("a child among its siblings")
            << qint64(21) << qint64(22) << QList<qint64>{1, 2, 22, 21, 3, 4};
        // A child can be reordered among its siblings but not moved out to the roots, so the drag
        // is refused.
        QTest::newRow("a child onto a root") << qint64(21) << qint64(3) << QList<qint64>{};
        QTest::newRow("a cancelled row stays") << qint64(4) << qint64(1) << QList<qint64>{};
        QTest::newRow("onto itself") << qint64(3) << qint64(3) << QList<qint64>{};
    }
    void dragging()
    {
        QFETCH(qint64, dragged);
        QFETCH(qint64, target);
        QFETCH(QList<qint64>, order);
        // Built in the display order given above. Positions 2 and 3 hold the children 21 and 22,
        // and position 5 holds id 4, which is cancelled below.
        ActivitySheet sheet{todo(1), todo(2), todo(21), todo(22), todo(3), todo(4)};
        sheet[2].parentId.set(2);
        sheet[3].parentId.set(2);
        sheet[5].status.set(ActivityStatus::Cancelled);
        const KanbanColumn everything = KanbanColumn{}.withSearch(QStringLiteral("to-do"));
        const QList<Row> rows = [&] {
            // Cancelled rows are shown by the cancelled filter; here all are wanted.
            QList<Row> all = columnRows(sheet, everything, {}, today);
            // Position 5 at depth 0 is the cancelled activity 4. dragOrder() works on the rows it
            // is given, so 4 has to be among them for the "stays" case and to appear in the
            // expected orders.
            all.append({5, 0});
            return all;
        }();
        const std::optional<QList<qint64>> moved = dragOrder(sheet, rows, dragged, target);
        // An empty list stands for no move, which is why the expected order is empty in the rows
        // where the drag must be refused.
        QCOMPARE(moved.value_or(QList<qint64>{}), order);
        if (moved) {
            // Ranked by the new order, the column shows it.
            sheet[5].status.set(ActivityStatus::Idle);
            // Sends the order through the stored form and back, then lets the column sort by it.
            // Activity 4 was set to Idle just before, because the search column would otherwise
            // leave it out.
            QCOMPARE(shownIds(sheet, everything, readRanks(writeRanks(*moved))), order);
        }
    }

    void storedColumns()
    {
        // A search column with a null filter key, then an entry that is not an object, then one
        // whose id is not a number. Reading must get past such entries.
        QJsonArray stored{QJsonObject{{QStringLiteral("id"), 99},
                                      {QStringLiteral("filterKey"), QJsonValue()},
                                      {QStringLiteral("search"), QStringLiteral("报告")}},
                          QStringLiteral("not a column"),
                          QJsonObject{{QStringLiteral("id"), qQNaN()}}};
        // Enough further columns to reach the limit, so the size check below shows that the list
        // is cut at maxColumns.
        for (int i = 0; i < 8; ++i) {
            stored.append(KanbanColumn{100 + i, QStringLiteral("todo"), QString()}.toJson());
        }
        const QList<KanbanColumn> columns = kanban::readColumns(stored);
        QCOMPARE(columns.size(), kanban::maxColumns);
        // The first column is always there and leads.
        QCOMPARE(columns[0], KanbanColumn{});
        // The stored search column follows the default one. Its null filter key is read as no
        // filter, and its search text is kept.
        QCOMPARE(columns[1].filterKey, std::nullopt);
        QCOMPARE(columns[1].search, QStringLiteral("报告"));
        // Columns that have been read once must come through writing and reading unchanged, so
        // saving does not slowly alter them.
        QCOMPARE(kanban::readColumns(kanban::writeColumns(columns)), columns);
        // With nothing stored there is still the one default column.
        QCOMPARE(kanban::readColumns({}), QList<KanbanColumn>{KanbanColumn{}});
    }

    void theTagPickerWord_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("a word") << QStringLiteral("Read #wor") << true << QStringLiteral("wor")
                                << QStringLiteral("Read");
        // A # with nothing after it opens the picker with an empty word, which is not the same as
        // having no word.
        QTest::newRow("a bare #") << QStringLiteral("Read #") << true << QString()
                                  << QStringLiteral("Read");
        // No word is found here, yet the trailing space is still removed from the title.
        QTest::newRow("a space breaks it")
            << QStringLiteral("Read #wor ") << false << QString() << QStringLiteral("Read #wor");
        QTest::newRow("a sign breaks it")
            << QStringLiteral("C#-ish") << false << QString() << QStringLiteral("C#-ish");
    }
    void theTagPickerWord()
    {
        QFETCH(QString, title);
        QFETCH(bool, opens);
        QFETCH(QString, word);
        QFETCH(QString, stripped);
        // Checked apart from the word itself, because value_or() makes "no word" and "an empty
        // word" look alike.
        QCOMPARE(TagPicker::trailingWord(title).has_value(), opens);
        QCOMPARE(TagPicker::trailingWord(title).value_or(QString()), word);
        QCOMPARE(TagPicker::stripTrailingWord(title), stripped);
    }

    void theTagPickerOffersAndMoves()
    {
        // Turns off the info messages of the tag category. The rule applies to the whole process,
        // so it stays in force for tests that run later.
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.tags.info=false"));
        StoreFixture f;
        TagStore tags(*f.store);
        tags.loadInitialTags(Tag::defaults());
        // Adds tags so that there are more than the ten the picker lists, and so that id 12 exists
        // for the count set below.
        for (int i = 0; i < 6; ++i) {
            tags.addTag(QStringLiteral("extra %1").arg(i), QString(), QString());
        }
        // Gives two tags distinct counts: 4 with 9 uses must lead and 12 with 5 must follow,
        // although their ids would put them elsewhere. Tag 1 comes next, from those whose counts
        // are not set here.
        tags.setTagCount(4, 9);
        tags.setTagCount(12, 5);
        // The second argument allows the create option; noCreate below passes false.
        TagPicker picker(tags, true);
        picker.setTerm(QString());
        // The ten most used; no create option without a term.
        QCOMPARE(picker.listed().size(), 10);
        QCOMPARE(picker.listed()[0].id, 4);
        QCOMPARE(picker.listed()[1].id, 12);
        QCOMPARE(picker.listed()[2].id, 1);
        QVERIFY(!picker.offersCreate());

        // One tag matches, and since none is named exactly "wor", creating it is offered as a
        // further entry after the match.
        picker.setTerm(QStringLiteral("wor"));
        QCOMPARE(picker.listed().size(), 1);
        QVERIFY(picker.offersCreate());
        picker.navigateUp(); // wraps to the create option
        QCOMPARE(picker.highlightedChoice().create, std::optional<QString>(QStringLiteral("wor")));
        // Wraps the other way, from the create option at the end to the first match, tag 3.
        picker.navigateDown();
        QCOMPARE(picker.highlightedChoice().tagId, std::optional<qint64>(3));

        // The spaces around the term are ignored as well, when it is compared with existing names.
        picker.setTerm(QStringLiteral(" WORK "));
        QVERIFY(!picker.offersCreate()); // the name exists, in another case
        picker.setTerm(QStringLiteral("zzz"));
        // No tag matches, so the single entry is the create option: entryCount() includes it,
        // while listed() holds tags.
        QCOMPARE(picker.entryCount(), 1);
        TagPicker noCreate(tags, false);
        noCreate.setTerm(QStringLiteral("zzz"));
        QCOMPARE(noCreate.entryCount(), 0);
        // Moving through an empty list must do no harm and leave neither a tag nor a create
        // choice.
        noCreate.navigateDown();
        QVERIFY(!noCreate.highlightedChoice().tagId && !noCreate.highlightedChoice().create);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestSheetRows)
#include "TestSheetRows.moc"
