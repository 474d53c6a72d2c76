#include "StoreFixture.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/ActivityOperations.h"
#include "core/activities/NewActivities.h"
#include "core/activities/TagStore.h"
#include "core/common/IdSource.h"
#include "core/shell/AppDateService.h"
#include "core/store/JsonStorage.h"
#include "core/today/TaskService.h"

using namespace hourbloom;

namespace {

// The three lists with their operations, on a hand-moved clock.
struct Sheet : StoreFixture
{
    // The order of these members matters. C++ initialises them from top to bottom, so ids must
    // come before tasks, and ops, which is given the others, comes last. Destruction runs
    // backwards, so ops goes before the lists it works on. The store can be dereferenced here
    // because the StoreFixture base, which opens it, is constructed first.
    ActivitySheet activities;
    TodoList todos;
    ScheduleList schedules;
    IdSource ids{clock};
    TagStore tags{*store};
    TaskService tasks{*store, ids};
    AppDateService dates{clock};
    ActivityOperations ops{activities, todos, schedules, clock, ids, tags, tasks, dates};

    Sheet()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        clock.setNowMs(at("2026-12-15T10:00:00+01:00"));
        // dates was constructed while the clock still held the fixture's start time, so the day on
        // show has to be moved to the new date explicitly.
        view(clock.nowMs());
        // Loads the tags whose counts deletingASubtree sets and reads back.
        tags.loadInitialTags(Tag::defaults());
    }
    // The day on show, as the header would move it.
    void view(qint64 day) { dates.navigateToDay(day); }

    // Relies on addActivity appending, since the result is read with last(). The reference points
    // into the list, so treat it as good only until the list next changes; the tests finish with
    // it or copy the id before they add more. The clock moves on by a second, so two records added
    // in a row do not share a time.
    Activity& add(Activity activity)
    {
        ops.addActivity(std::move(activity));
        clock.advanceMs(1000);
        return activities.last();
    }
    Activity& addTodo(const QString& title, const QString& estimate = {})
    {
        Activity a = newactivity::todo(clock, ids);
        a.title.set(title);
        a.estPomoI.set(estimate);
        return add(std::move(a));
    }
    // Without a start the appointment belongs to no day; the second part of the range is "30"
    // either way.
    Activity& addAppointment(std::optional<qint64> start)
    {
        Activity a = newactivity::appointment(ids);
        a.dueRange.set(DueRange{start, QStringLiteral("30")});
        return add(std::move(a));
    }
    // Searches by id from the front and returns null when nothing matches; a record without an id
    // never matches, because an empty optional is unequal to a number. The pointer leads into the
    // list itself, so it shows later edits but must not be kept across insertions or removals.
    const Activity* find(qint64 id) const
    {
        for (const Activity& a : activities) {
            if (a.id.optional() == id) {
                return &a;
            }
        }
        return nullptr;
    }
};

// The sheet each action of the table below starts from: a to-do A picked
// into today (its todo TA) with a tag and a child C, and an appointment B
// today with its row SB.
struct Scene : Sheet
{
    // This initialiser runs after the Sheet base is complete and before the constructor body, so A
    // is already in the list when the body picks it.
    qint64 a = *addTodo(QStringLiteral("A"), QStringLiteral("2")).id;
    qint64 c = 0;
    qint64 b = 0;
    qint64 ta = 0;
    qint64 sb = 0;

    // Each id is read with last() straight after the call that appended its record, so the steps
    // cannot be swapped freely: c, for example, has to be read before B is added. A carries tag 2
    // and C carries none, which is what the two removeActivityTag actions depend on.
    Scene()
    {
        ops.pickActivityTodo(a);
        ta = *todos.last().id;
        ops.addActivityTags(a, {2});
        ops.createChildActivity(a);
        c = *activities.last().id;
        b = *addAppointment(at("2026-12-15T15:00:00+01:00")).id;
        sb = *schedules.last().id;
        clock.advanceMs(1000);
    }

    // "~A": A updated, "-TA": TA removed, "+todos": one todo inserted.
    ListsDelta expected(const QStringList& tokens) const
    {
        // Builds only updates and removals. The ids of inserted records cannot be known
        // beforehand, so the test checks those separately and empties them before it compares.
        ListsDelta delta;
        const QHash<QString, std::pair<qint64, RecordChanges ListsDelta::*>> roles{
            {QStringLiteral("A"), {a, &ListsDelta::activities}},
            {QStringLiteral("B"), {b, &ListsDelta::activities}},
            {QStringLiteral("C"), {c, &ListsDelta::activities}},
            {QStringLiteral("TA"), {ta, &ListsDelta::todos}},
            {QStringLiteral("SB"), {sb, &ListsDelta::schedules}}};
        for (const QString& token : tokens) {
            const auto [id, list] = roles.value(token.mid(1));
            if (token.startsWith(u'~')) {
                (delta.*list).update(id);
            } else if (token.startsWith(u'-')) {
                (delta.*list).remove(id);
            }
        }
        return delta;
    }
};

// Building the table changes nothing, because each entry is a lambda and just the chosen one is
// called. The lambdas capture by reference, which holds because the call happens before this
// function returns. Operations that also give an answer are reduced to their changed part, so that
// one return type fits the whole table.
ListsDelta run(Scene& s, const QString& action)
{
    ActivityOperations& ops = s.ops;
    const QHash<QString, std::function<ListsDelta()>> actions{
        {QStringLiteral("updateTodoStatus"), [&] { return ops.updateTodoStatus(s.ta, true); }},
        {QStringLiteral("updateScheduleStatus"),
         [&] { return ops.updateScheduleStatus(s.sb, true); }},
        {QStringLiteral("suspendTodo"), [&] { return ops.suspendTodo(s.ta); }},
        {QStringLiteral("cancelTodo"), [&] { return ops.cancelTodo(s.ta); }},
        {QStringLiteral("cancelSchedule"), [&] { return ops.cancelSchedule(s.sb); }},
        {QStringLiteral("repeatTodo"), [&] { return ops.repeatTodo(s.ta); }},
        {QStringLiteral("repeatSchedule"), [&] { return ops.repeatSchedule(s.sb); }},
        {QStringLiteral("updateTodoEst, one group"), [&] { return ops.updateTodoEst(s.ta, {3}); }},
        {QStringLiteral("updateTodoEst, two groups"),
         [&] {
             return ops.updateTodoEst(s.ta, {3, 1});
         }},
        {QStringLiteral("updateTodoPomo"), [&] { return ops.updateTodoPomo(s.ta, {1}); }},
        {QStringLiteral("updateTodoPriority"),
         [&] { return ops.updateTodoPriority(s.ta, 2).changed; }},
        {QStringLiteral("placeTodos"),
         [&] {
             return ops.placeTodos({{s.ta, 3}});
         }},
        {QStringLiteral("placeTodos, same place"),
         [&] {
             // The first call puts TA at place 3 and its delta is dropped. The second asks for the
             // same place again and adds 12345, an id Scene never sets up; the matching row
             // expects an empty delta from both.
             ops.placeTodos({{s.ta, 3}});
             return ops.placeTodos({{s.ta, 3}, {12345, 1}});
         }},
        {QStringLiteral("editTodoTitle"),
         [&] { return ops.editTodoTitle(s.ta, QStringLiteral("x")); }},
        {QStringLiteral("editScheduleTitle"),
         [&] { return ops.editScheduleTitle(s.sb, QStringLiteral("x")); }},
        {QStringLiteral("editTodoStart"),
         [&] { return ops.editTodoStart(s.ta, QStringLiteral("08:00")); }},
        {QStringLiteral("editTodoStart, not a time"),
         [&] { return ops.editTodoStart(s.ta, QStringLiteral("8 Uhr")); }},
        {QStringLiteral("editTodoDone"),
         [&] { return ops.editTodoDone(s.ta, QStringLiteral("09:00")); }},
        {QStringLiteral("editScheduleDone"), [&] { return ops.editScheduleDone(s.sb, {}); }},
        {QStringLiteral("convertTodoToTask"), [&] { return ops.convertTodoToTask(s.ta).changed; }},
        {QStringLiteral("convertScheduleToTask"),
         [&] { return ops.convertScheduleToTask(s.sb).changed; }},
        {QStringLiteral("addActivity, a to-do"),
         [&] { return ops.addActivity(newactivity::todo(s.clock, s.ids)); }},
        {QStringLiteral("addActivity, an appointment"),
         [&] { return ops.addActivity(newactivity::appointment(s.ids)); }},
        {QStringLiteral("pickActivityTodo"), [&] { return ops.pickActivityTodo(s.c); }},
        {QStringLiteral("convertActivityToTask"),
         [&] { return ops.convertActivityToTask(s.c).changed; }},
        {QStringLiteral("deleteActivity"), [&] { return ops.deleteActivity(s.a); }},
        {QStringLiteral("togglePomoType"), [&] { return ops.togglePomoType(s.a).changed; }},
        {QStringLiteral("repeatActivity"), [&] { return ops.repeatActivity(s.b); }},
        {QStringLiteral("createChildActivity"), [&] { return ops.createChildActivity(s.a); }},
        {QStringLiteral("createChildActivity of a child"),
         [&] { return ops.createChildActivity(s.c); }},
        {QStringLiteral("increaseChildActivity"), [&] { return ops.increaseChildActivity(s.c); }},
        {QStringLiteral("updateActivity"),
         [&] {
             // Edits a copy, so that the list itself changes only through updateActivity.
             Activity edited = *s.find(s.c);
             edited.title.set(QStringLiteral("typed"));
             return ops.updateActivity(edited).changed;
         }},
        {QStringLiteral("addActivityTags"), [&] { return ops.addActivityTags(s.c, {1}); }},
        {QStringLiteral("removeActivityTag"), [&] { return ops.removeActivityTag(s.a, 2); }},
        {QStringLiteral("removeActivityTag, not there"),
         [&] { return ops.removeActivityTag(s.c, 2); }},
        {QStringLiteral("rollOverDay"),
         [&] { return ops.rollOverDay(at("2026-12-16T00:00:00+01:00")); }},
    };
    // In a debug build this stops at a row name that has no action. Without the check, value()
    // would return an empty std::function, and calling that throws.
    Q_ASSERT(actions.contains(action));
    return actions.value(action)();
}

} // namespace

// The zone is a member, so it holds while the test functions run. The tests that place a time on
// one day or the next depend on it: 2026-12-15T00:00+01:00 is the start of the 15th in Berlin but
// still the 14th in UTC.
class TestActivityOperations final : public QObject
{
    Q_OBJECT

    const ScopedTimeZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    // Each action names every record it changed, so that only those are
    // shown and written again.
    void eachActionSaysWhatItChanged_data()
    {
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QStringList>("inserted"); // lists that gained one record each
        // The row name is more than a label: run uses it as the key of its action table, so both
        // spellings must match to the letter.
        const auto row = [](const char* action, QStringList changed, QStringList inserted = {}) {
            QTest::newRow(action) << changed << inserted;
        };
        const QString activities = QStringLiteral("activities");
        row("updateTodoStatus", {QStringLiteral("~TA"), QStringLiteral("~A")});
        row("updateScheduleStatus", {QStringLiteral("~SB"), QStringLiteral("~B")});
        row("suspendTodo", {QStringLiteral("-TA"), QStringLiteral("~A")});
        row("cancelTodo", {QStringLiteral("~TA"), QStringLiteral("~A")});
        row("cancelSchedule", {QStringLiteral("~SB"), QStringLiteral("~B")});
        row("repeatTodo", {}, {activities});
        row("repeatSchedule", {}, {activities});
        row("updateTodoEst, one group", {QStringLiteral("~TA"), QStringLiteral("~A")});
        row("updateTodoEst, two groups", {QStringLiteral("~TA")});
        row("updateTodoPomo", {QStringLiteral("~TA")});
        row("updateTodoPriority", {QStringLiteral("~TA")});
        row("placeTodos", {QStringLiteral("~TA")});
        row("placeTodos, same place", {});
        row("editTodoTitle", {QStringLiteral("~TA"), QStringLiteral("~A")});
        row("editScheduleTitle", {QStringLiteral("~SB"), QStringLiteral("~B")});
        row("editTodoStart", {QStringLiteral("~TA")});
        row("editTodoStart, not a time", {});
        row("editTodoDone", {QStringLiteral("~TA")});
        row("editScheduleDone", {QStringLiteral("~SB")});
        row("convertTodoToTask", {QStringLiteral("~TA"), QStringLiteral("~A")});
        row("convertScheduleToTask", {QStringLiteral("~SB"), QStringLiteral("~B")});
        row("addActivity, a to-do", {}, {activities});
        // The new appointment gets its schedule row at once.
        row("addActivity, an appointment", {}, {activities, QStringLiteral("schedules")});
        row("pickActivityTodo", {QStringLiteral("~C")}, {QStringLiteral("todos")});
        row("convertActivityToTask", {QStringLiteral("~C")});
        row("deleteActivity", {QStringLiteral("-A"), QStringLiteral("-C"), QStringLiteral("-TA")});
        row("togglePomoType", {QStringLiteral("~A"), QStringLiteral("~TA")});
        row("repeatActivity", {}, {activities, QStringLiteral("schedules")});
        row("createChildActivity", {}, {activities});
        // C is itself a child and nesting stops at one level, so nothing is inserted.
        row("createChildActivity of a child", {});
        row("increaseChildActivity", {QStringLiteral("~C")});
        row("updateActivity", {QStringLiteral("~C")});
        row("addActivityTags", {QStringLiteral("~C")});
        row("removeActivityTag", {QStringLiteral("~A")});
        row("removeActivityTag, not there", {});
        // The new day begins at midnight on the 16th, so the unfinished TA and its activity A
        // change. C was never picked and B has a schedule row, and neither is touched.
        row("rollOverDay", {QStringLiteral("~TA"), QStringLiteral("~A")});
    }
    void eachActionSaysWhatItChanged()
    {
        QFETCH(QStringList, changed);
        QFETCH(QStringList, inserted);
        Scene s;
        ListsDelta delta = run(s, QString::fromLatin1(QTest::currentDataTag()));
        // Checks one list's insertions: count(name) is the number of records that should have been
        // added, and each reported id must really be in the list. It works on delta by reference,
        // so that what it clears is gone from the final comparison.
        const auto take = [&](RecordChanges& list, const QString& name, auto& records) {
            QCOMPARE(list.inserted.size(), qsizetype(inserted.count(name)));
            for (const qint64 id : std::as_const(list.inserted)) {
                QVERIFY(std::any_of(records.cbegin(), records.cend(),
                                    [&](const auto& r) { return r.id.optional() == id; }));
            }
            // expected() never fills in insertions, so leaving them here would make the comparison
            // below fail for each action that adds a record.
            list.inserted.clear();
        };
        take(delta.activities, QStringLiteral("activities"), s.activities);
        take(delta.todos, QStringLiteral("todos"), s.todos);
        take(delta.schedules, QStringLiteral("schedules"), s.schedules);
        QCOMPARE(delta, s.expected(changed));
    }

    void addingAppointments()
    {
        Sheet s;
        const Activity& unset = s.addAppointment(std::nullopt);
        QCOMPARE(*unset.status, ActivityStatus::Idle);
        QCOMPARE(s.schedules.size(), 1); // a row at once, shown on no day
        QCOMPARE(s.schedules[0].activityDueRange->start, std::nullopt);

        // An idle period takes its start from the clock, so it is under way as soon as it is added
        // and its row has a start, unlike the appointment above.
        const Activity& idle = s.add(newactivity::idlePeriod(s.clock, s.ids));
        QCOMPARE(*idle.status, ActivityStatus::Ongoing);
        QCOMPARE(*idle.isUntaetigkeit, true);
        QCOMPARE(*s.schedules[1].isUntaetigkeit, true);
        QVERIFY(s.schedules[1].activityDueRange->start.has_value());

        // Starting tomorrow keeps the status at Idle but does not hold back the row: the count
        // goes from 2 to 3.
        const Activity& later = s.addAppointment(at("2026-12-16T09:00:00+01:00"));
        QCOMPARE(*later.status, ActivityStatus::Idle);
        QCOMPARE(s.schedules.size(), 3);
        // A to-do gets no row.
        s.addTodo(QStringLiteral("读书"));
        QCOMPARE(s.schedules.size(), 3);
    }

    void copiesAndChildren()
    {
        Sheet s;
        Activity& root = s.addTodo(QStringLiteral("root"), QStringLiteral("2"));
        // The root gets its tags before the child is made, so the checks below show that a child
        // copies the estimate "2" but not the tags.
        root.tagIds.set({1, 3});
        const qint64 rootId = *root.id;
        s.ops.createChildActivity(rootId);
        // A copy, not a reference, because the calls below add to the list and the child's id is
        // still needed after them.
        const Activity child = s.activities.last();
        QCOMPARE(child.parentId.optional(), std::optional<qint64>(rootId));
        QVERIFY(!child.tagIds.has());
        QCOMPARE(*child.estPomoI, QStringLiteral("2"));

        s.ops.createChildActivity(*child.id); // a child has no children
        QCOMPARE(s.activities.size(), 2);
        s.ops.repeatActivity(*child.id); // a sibling under the same parent
        QCOMPARE(s.activities.size(), 3);
        QCOMPARE(s.activities.last().parentId.optional(), std::optional<qint64>(rootId));
        QVERIFY(*s.activities.last().id != *child.id);

        // Lifting the child out of its parent keeps the record and its id; just the link to the
        // parent becomes null.
        s.ops.increaseChildActivity(*child.id);
        QVERIFY(s.find(*child.id)->parentId.isNull());
    }

    void repeatingFromARowKeepsTagsAndMakesNoRow()
    {
        Sheet s;
        Activity& appointment = s.addAppointment(at("2026-12-15T15:00:00+01:00"));
        appointment.tagIds.set({2});
        QCOMPARE(*appointment.status, ActivityStatus::Ongoing);
        // The copy starts as Idle although its source is Ongoing, and the number of schedule rows
        // stays at 1.
        s.ops.repeatSchedule(*s.schedules[0].id);
        QCOMPARE(s.activities.size(), 2);
        QCOMPARE(*s.activities.last().status, ActivityStatus::Idle);
        QCOMPARE(*s.activities.last().tagIds, QList<qint64>{2});
        QCOMPARE(s.schedules.size(), 1);
        // The copy also took over the start at 15:00 today, which is why this pass over the start
        // times raises it to Ongoing.
        s.ops.applyStartTimeStatus();
        QCOMPARE(*s.activities.last().status, ActivityStatus::Ongoing);

        // Points the row at an activity that does not exist. Repeating must then warn and add
        // nothing, so the count stays at 2.
        s.schedules[0].activityId.set(42);
        // ignoreMessage also demands the message: QtTest fails the test if the warning never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, "未找到 activityId 为 42 的 activity");
        s.ops.repeatSchedule(*s.schedules[0].id);
        QCOMPARE(s.activities.size(), 2);
    }

    void deletingASubtree()
    {
        Sheet s;
        Activity& root = s.addTodo(QStringLiteral("root"));
        const qint64 rootId = *root.id;
        // Tags are set straight on the records here and below, which does not touch the counts in
        // the tag store; that is why the counts are set by hand further down.
        root.tagIds.set({1, 2});
        s.ops.createChildActivity(rootId);
        s.activities.last().tagIds.set({1});
        s.ops.createChildActivity(rootId);
        s.addTodo(QStringLiteral("other"));
        s.tags.setTagCount(1, 1); // two carriers but a count of one: stops at 0
        // Only the root carries tag 2, so deleting the subtree takes one off: 5 becomes 4.
        s.tags.setTagCount(2, 5);
        s.ops.pickActivityTodo(rootId);
        s.ops.pickActivityTodo(*s.activities[1].id);
        s.ops.deleteActivity(rootId);
        QCOMPARE(s.activities.size(), 1);
        QCOMPARE(*s.activities[0].title, QStringLiteral("other"));
        QVERIFY(s.todos.isEmpty());
        QCOMPARE(s.tags.getTag(1)->count, 0);
        QCOMPARE(s.tags.getTag(2)->count, 4);
    }

    void pickingAndTheTypeCycle()
    {
        Sheet s;
        // The estimate is free text; picking takes its leading number, so "3 pomodoros" becomes
        // the single group {3}.
        const qint64 id = *s.addTodo(QStringLiteral("写"), QStringLiteral("3 pomodoros")).id;
        s.clock.advanceMs(60'000);
        s.ops.pickActivityTodo(id);
        QCOMPARE(*s.find(id)->status, ActivityStatus::Ongoing);
        QCOMPARE(*s.find(id)->dueDate, s.clock.nowMs());
        Todo& todo = s.todos.last();
        QCOMPARE(*todo.estPomo, QList<qint64>{3});
        QCOMPARE(*todo.idFormated, QStringLiteral("26-12-15 10:01"));
        QCOMPARE(*todo.priority, 0);

        todo.positionIndex.set(2);
        // Another type lives on other segments: the todo lets go of its place.
        auto change = s.ops.togglePomoType(id).answer;
        // The type runs in a cycle: Tomato to Grape, Grape to Cherry, Cherry back to Tomato. Grape
        // drops the activity's estimate, and Cherry sets it to "4".
        QCOMPARE(change->oldType, PomoType::Tomato);
        QCOMPARE(change->newType, PomoType::Grape);
        QVERIFY(!s.find(id)->estPomoI.has());
        QVERIFY(!s.todos.last().positionIndex.has());
        s.ops.syncRowsFromActivities();
        QVERIFY(!s.todos.last().estPomo.has());
        QCOMPARE(*s.todos.last().pomoType, PomoType::Grape);

        change = s.ops.togglePomoType(id).answer;
        QCOMPARE(change->newType, PomoType::Cherry);
        QCOMPARE(*s.find(id)->estPomoI, QStringLiteral("4"));
        s.ops.syncRowsFromActivities();
        QCOMPARE(*s.todos.last().estPomo, QList<qint64>{4});
        QCOMPARE(s.ops.togglePomoType(id).answer->newType, PomoType::Tomato);

        const qint64 appointment = *s.addAppointment(std::nullopt).id;
        // An appointment has no type to cycle through, and an unknown id has no record, so both
        // come back without an answer.
        QVERIFY(!s.ops.togglePomoType(appointment).answer);
        QVERIFY(!s.ops.togglePomoType(12345).answer);
    }

    void estimateSync_data()
    {
        QTest::addColumn<QString>("estimateText");
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<bool>("expectPresent");
        QTest::addColumn<QList<qint64>>("after");
        // Only the first group is replaced: {3, 2} with the text "5" becomes {5, 2}, and the
        // second group keeps its 2.
        QTest::newRow("first group follows the text")
            << QStringLiteral("5") << QList<qint64>{3, 2} << true << QList<qint64>{5, 2};
        QTest::newRow("empty estimate filled from the text")
            << QStringLiteral("4") << QList<qint64>{} << true << QList<qint64>{4};
        QTest::newRow("no text removes the estimate")
            << QString() << QList<qint64>{3} << false << QList<qint64>{};
        // Differs from the row above: text that is present but holds no number is left without
        // effect, while an empty text removes the estimate.
        QTest::newRow("a text without a number keeps the groups")
            << QStringLiteral("abc") << QList<qint64>{3} << true << QList<qint64>{3};
    }
    void estimateSync()
    {
        QFETCH(QString, estimateText);
        QFETCH(QList<qint64>, before);
        Sheet s;
        const qint64 id = *s.addTodo(QStringLiteral("t"), QStringLiteral("1")).id;
        s.ops.pickActivityTodo(id);
        // Overwrites the group that picking derived from the text "1", so that each row starts
        // from its own value.
        s.todos.last().estPomo.set(before);
        // find returns a const pointer, but the list in the Sheet is not const, so casting that
        // away and writing is allowed.
        Activity* a = const_cast<Activity*>(s.find(id));
        a->estPomoI.set(estimateText);
        s.ops.syncRowsFromActivities();
        QFETCH(bool, expectPresent);
        QCOMPARE(s.todos.last().estPomo.has(), expectPresent);
        // The groups are read only when the field is present; for the row that removes the
        // estimate there is nothing to dereference.
        if (expectPresent) {
            QTEST(*s.todos.last().estPomo, "after");
        }
    }

    void tickingRows()
    {
        Sheet s;
        const qint64 id = *s.addTodo(QStringLiteral("t"), QStringLiteral("1")).id;
        s.ops.pickActivityTodo(id);
        const qint64 todoId = *s.todos.last().id;
        // The extra 750 ms are there to show that the done time is cut to whole seconds:
        // 16:20:30.750 is stored as 16:20:30.
        s.clock.setNowMs(at("2026-12-15T16:20:30.750+01:00"));
        s.ops.updateTodoStatus(todoId, true);
        QCOMPARE(*s.todos.last().status, ActivityStatus::Done);
        QCOMPARE(*s.todos.last().doneTime, at("2026-12-15T16:20:30+01:00"));
        QCOMPARE(*s.find(id)->status, ActivityStatus::Done);

        // Unticking leads to Idle on both records, not back to the Ongoing that picking had given
        // the activity, and it removes the done time.
        s.ops.updateTodoStatus(todoId, false);
        QCOMPARE(*s.todos.last().status, ActivityStatus::Idle);
        QVERIFY(!s.todos.last().doneTime.has());
        QCOMPARE(*s.find(id)->status, ActivityStatus::Idle);

        // A past day on show: done, but no time of day.
        s.view(at("2026-12-14T12:00:00+01:00"));
        s.ops.updateTodoStatus(todoId, true);
        QCOMPARE(*s.todos.last().status, ActivityStatus::Done);
        QVERIFY(!s.todos.last().doneTime.has());

        QTest::ignoreMessage(QtCriticalMsg,
                             "[onUpdateTodoStatus] 错误：无法在 todoList 中找到 id 为 7 的项目。");
        s.ops.updateTodoStatus(7, true);
    }

    void cancellingAndWithdrawing()
    {
        Sheet s;
        const qint64 id = *s.addTodo(QStringLiteral("t")).id;
        s.ops.pickActivityTodo(id);
        s.ops.cancelTodo(*s.todos.last().id);
        QCOMPARE(*s.todos.last().status, ActivityStatus::Cancelled);
        QCOMPARE(*s.find(id)->status, ActivityStatus::Cancelled);

        s.ops.suspendTodo(*s.todos.last().id);
        QVERIFY(s.todos.isEmpty());
        QCOMPARE(*s.find(id)->status, ActivityStatus::Suspended);

        // Withdrawing removes the todo even when its activity is gone.
        s.ops.pickActivityTodo(id);
        s.todos.last().activityId.set(99);
        s.ops.suspendTodo(*s.todos.last().id);
        QVERIFY(s.todos.isEmpty());
    }

    void startTimeStatus_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("statusBefore");
        QTest::addColumn<int>("expected");
        const int idle = int(ActivityStatus::Idle);
        QTest::newRow("later today")
            << QStringLiteral("2026-12-15T22:00:00+01:00") << idle << int(ActivityStatus::Ongoing);
        // The rule goes by day, not by hour: the clock reads just after 10:00, yet a start at
        // midnight today still gives Ongoing.
        QTest::newRow("earlier today")
            << QStringLiteral("2026-12-15T00:00:00+01:00") << idle << int(ActivityStatus::Ongoing);
        QTest::newRow("yesterday") << QStringLiteral("2026-12-14T23:59:00+01:00") << idle
                                   << int(ActivityStatus::Suspended);
        // The first instant of the 16th no longer belongs to today, so the day's end is exclusive,
        // and an Ongoing status falls back to Idle.
        QTest::newRow("tomorrow") << QStringLiteral("2026-12-16T00:00:00+01:00")
                                  << int(ActivityStatus::Ongoing) << idle;
        QTest::newRow("cancelled stays cancelled")
            << QStringLiteral("2026-12-15T22:00:00+01:00") << int(ActivityStatus::Cancelled)
            << int(ActivityStatus::Cancelled);
        // Done and Cancelled are final for this rule. With an Idle status, yesterday's start would
        // have led to Suspended.
        QTest::newRow("done stays done") << QStringLiteral("2026-12-14T08:00:00+01:00")
                                         << int(ActivityStatus::Done) << int(ActivityStatus::Done);
    }
    void startTimeStatus()
    {
        QFETCH(QString, start);
        QFETCH(int, statusBefore);
        Sheet s;
        Activity& a = s.addAppointment(at(start.toLatin1().constData()));
        // Set after adding, because adding already derives a status from the start and would hide
        // the one this row wants to begin with.
        a.status.set(ActivityStatus(statusBefore));
        s.ops.applyStartTimeStatus();
        QTEST(int(*a.status), "expected");
    }

    // Across the night into the 23-hour day of the spring change.
    void rollingOverIntoANewDay()
    {
        Sheet s;
        s.clock.setNowMs(at("2026-03-27T20:00:00+01:00"));
        const qint64 old = *s.addTodo(QStringLiteral("old")).id;
        s.ops.pickActivityTodo(old);
        s.clock.setNowMs(at("2026-03-28T20:00:00+01:00"));
        const qint64 yesterday = *s.addTodo(QStringLiteral("yesterday")).id;
        s.ops.pickActivityTodo(yesterday);
        const qint64 finished = *s.addTodo(QStringLiteral("finished")).id;
        s.ops.pickActivityTodo(finished);
        s.view(s.clock.nowMs());
        s.ops.updateTodoStatus(*s.todos.last().id, true);

        // The offsets differ on purpose: the clocks go forward at 02:00 that night, so this
        // midnight and the 10:00 appointment below are 9 hours apart, not 10.
        const qint64 newDay = at("2026-03-29T00:00:00+01:00");
        const qint64 withRow = *s.addAppointment(at("2026-03-29T10:00:00+02:00")).id;
        Activity repeated = *s.find(withRow);
        repeated.id.set(s.ids.next());
        repeated.status.set(ActivityStatus::Suspended);
        s.activities.append(repeated); // as repeating from a row adds it: no row
        const qint64 withoutRow = *repeated.id;
        // Set back to Idle so that the last check can tell whether the rollover touched it; if it
        // did, the status would no longer be Idle.
        const_cast<Activity*>(s.find(withRow))->status.set(ActivityStatus::Idle);

        s.clock.setNowMs(at("2026-03-29T07:00:00+02:00"));
        s.ops.rollOverDay(newDay);
        QCOMPARE(*s.find(old)->status, ActivityStatus::Delayed);
        QCOMPARE(*s.find(yesterday)->status, ActivityStatus::Delayed);
        QCOMPARE(*s.todos[0].status, ActivityStatus::Delayed);
        QCOMPARE(*s.find(finished)->status, ActivityStatus::Done);
        QCOMPARE(*s.find(withoutRow)->status, ActivityStatus::Ongoing);
        QCOMPARE(*s.find(withRow)->status, ActivityStatus::Idle); // its row keeps it for the rule
    }

    void titleEditsReachTheTaskRecord()
    {
        Sheet s;
        const qint64 id = *s.addTodo(QStringLiteral("old title")).id;
        s.ops.pickActivityTodo(id);
        const qint64 todoId = *s.todos.last().id;
        QVERIFY(saveTasks(
                    *s.store,
                    QJsonArray{
                        QJsonObject{{QStringLiteral("id"), 1},
                                    {QStringLiteral("sourceId"), double(todoId)},
                                    {QStringLiteral("activityTitle"), QStringLiteral("old title")}},
                        QJsonObject{{QStringLiteral("id"), 2},
                                    {QStringLiteral("sourceId"), 5},
                                    {QStringLiteral("activityTitle"), QStringLiteral("other")}}})
                    .ok());
        // Attached after the records are saved, so it counts only what the edit itself emits.
        QSignalSpy tasksChanged(&s.tasks, &TaskService::changed);
        s.ops.editTodoTitle(todoId, QStringLiteral("新标题 ✍️"));
        QCOMPARE(tasksChanged.size(), 1); // through the records' own writer
        QCOMPARE(*s.find(id)->title, QStringLiteral("新标题 ✍️"));
        QCOMPARE(*s.todos.last().activityTitle, QStringLiteral("新标题 ✍️"));
        // Read back from the store, so the check covers what was written and not just the lists in
        // memory.
        const QJsonArray tasks = loadTasks(*s.store);
        QCOMPARE(tasks[0].toObject().value(QStringLiteral("activityTitle")).toString(),
                 QStringLiteral("新标题 ✍️"));
        QCOMPARE(tasks[1].toObject().value(QStringLiteral("activityTitle")).toString(),
                 QStringLiteral("other"));
    }

    void timeEdits()
    {
        Sheet s;
        s.ops.pickActivityTodo(*s.addTodo(QStringLiteral("t")).id);
        const qint64 todoId = *s.todos.last().id;
        // A typed time is placed on the day on show, not on the clock's day: with the 14th on
        // show, "08:30" becomes 08:30 on the 14th although the clock is on the 15th.
        s.view(at("2026-12-14T12:00:00+01:00"));
        s.ops.editTodoStart(todoId, QStringLiteral("08:30"));
        QCOMPARE(*s.todos.last().startTime, at("2026-12-14T08:30:00+01:00"));
        // "24:00" is accepted as the end of the day on show, which is midnight at the start of the
        // 15th.
        s.ops.editTodoDone(todoId, QStringLiteral("24:00"));
        QCOMPARE(*s.todos.last().doneTime, at("2026-12-15T00:00:00+01:00"));
        // An empty text is not treated as a bad time; it removes the stored one.
        s.ops.editTodoDone(todoId, QString());
        QVERIFY(!s.todos.last().doneTime.has());
        QTest::ignoreMessage(QtWarningMsg, "未找到 id 为 3 的 schedule");
        s.ops.editScheduleDone(3, QStringLiteral("10:00"));
    }

    void leadingIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected"); // -1: none
        QTest::newRow("plain") << QStringLiteral("3") << qint64(3);
        QTest::newRow("words after") << QStringLiteral("3 pomodoros") << qint64(3);
        // Reading stops at the first character that is not part of the whole number, so "2.5"
        // gives 2 and "3 pomodoros" gives 3.
        QTest::newRow("decimal") << QStringLiteral("2.5") << qint64(2);
        QTest::newRow("spaces first") << QStringLiteral("  7") << qint64(7);
        QTest::newRow("no number") << QStringLiteral("abc") << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
    }
    void leadingIntegers()
    {
        QFETCH(QString, text);
        // value_or turns the empty result into -1, which lets one integer column cover both
        // outcomes; a text that really starts with -1 could not be told apart from no number here.
        QTEST(leadingInteger(text).value_or(-1), "expected");
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would not be linked.
HOURBLOOM_CORE_TEST_MAIN(TestActivityOperations)
#include "TestActivityOperations.moc"
