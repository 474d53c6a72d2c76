/*
 * Drives a HomePage over a store and a clock set by hand, and checks that what the page holds,
 * what the store holds and what is signalled agree. Changes go in through HomeLists::act, which
 * runs an ActivityOperations method on the lists. The tests then read the lists in memory, load
 * the stored JSON, or count the changed and written signals. Several build another page on the
 * same context, because a page reads its lists when it is made. Text meant to be found at start
 * must therefore be stored, and expected log messages registered, before that page exists.
 */
#include "ContextFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/ActivityOperations.h"
#include "core/activities/ExampleDay.h"
#include "core/activities/NewActivities.h"
#include "core/calendar/PlanIcsFile.h"
#include "core/shell/HomePage.h"
#include "core/store/JsonStorage.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"
#include "core/today/PomoTally.h"
#include "core/today/TaskService.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace hourbloom;

namespace {

// A page together with the context it works on. The order of the members matters: home is declared
// last and so is destroyed first, and a closing page still writes unsaved edits into the store
// that fixture owns.
struct Home
{
    ContextFixture fixture;
    std::unique_ptr<HomePage> home;

    // The page is made in the body, not in the initializer list, so that the info messages of its
    // start are already muted. The default now is a Tuesday morning in winter time, and the dates
    // in the tests below count from it.
    explicit Home(const char* now = "2026-12-15T10:00:00+01:00") : fixture(at(now))
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        home = std::make_unique<HomePage>(*fixture.context);
    }
    ManualClock& clock() { return *fixture.clock; }
    HomeLists& lists() const { return home->lists(); }

    qint64 addTodo(const QString& title, const QString& estimate)
    {
        Activity a = newactivity::todo(clock(), fixture.context->ids());
        a.title.set(title);
        a.estPomoI.set(estimate);
        const qint64 id = *a.id;
        lists().act(&ActivityOperations::addActivity, std::move(a));
        clock().advanceMs(1000);
        return id;
    }
    // Looks an activity up in the lists as they are now. The result is const, so tests copy it,
    // change the copy and hand that to updateActivity. A record without an id matches nothing,
    // because an empty optional never equals a number. A missing id ends the whole test program
    // through qFatal, which is why no value is returned after the loop.
    const Activity& activity(qint64 id) const
    {
        for (const Activity& a : lists().activities()) {
            if (a.id.optional() == id) {
                return a;
            }
        }
        qFatal("no activity");
    }
};

// Keeps the order of the list, so comparing the result with a loaded array checks the order of the
// records as well as their fields.
template <typename Record> QJsonArray jsonOf(const QList<Record>& records)
{
    QJsonArray array;
    for (const Record& record : records) {
        array.append(record.toJson());
    }
    return array;
}

} // namespace

// One object of this class runs all the tests, so m_zone holds Berlin time for the whole run while
// each test makes its own context. Day keys depend on it: the same instant can belong to another
// day elsewhere.
class TestHomePage final : public QObject
{
    Q_OBJECT

    const ScopedTimeZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    // Today's plan is kept written to the settings' file for a calendar that
    // subscribes to it: a moment after each change, and at once when the
    // page goes; a file that cannot be written is told, and nothing else stops.
    void thePlanIsKeptInItsFile()
    {
        ContextFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plan.ics"));
        const qint64 id = f.clock->nowMs() - 60'000;
        // Stored before the page is made, since the page takes its lists from the store at that
        // point. The id is a time in milliseconds, one minute before the clock's now.
        QVERIFY(f.context->store().set(
            StorageKeys::TODO,
            QStringLiteral("[{\"id\":%1,\"activityTitle\":\"写周报\",\"estPomo\":[1],"
                           "\"realPomo\":[0],\"status\":\"ongoing\",\"priority\":1}]")
                .arg(id)));
        const auto read = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        {
            HomePage page(*f.context);
            // Lets the event loop run for real time, so that a write scheduled by mistake would
            // have a chance to show before the check.
            QTest::qWait(100);
            QVERIFY(!QFile::exists(path)); // no file named, none written
            QSignalSpy written(&page.planFile(), &PlanIcsFile::written);
            f.context->settings().set(&Settings::setPlanExportPath, path);
            QTRY_COMPARE(written.size(), 1);
            QVERIFY(read().contains(QStringLiteral("写周报")));

            page.lists().act(&ActivityOperations::editTodoTitle, id, QStringLiteral("写月报"));
            QTRY_COMPARE(written.size(), 2);
            QVERIFY(read().contains(QStringLiteral("写月报")));

            // A folder that is a file: told, tried again at the next change.
            f.context->settings().set(&Settings::setPlanExportPath, path + u"/inside.ics");
            // A failed try is signalled too, with false as the first argument, so the count goes
            // on: 1 for the path set, 2 for the new title, 3 for this failure, 4 for the path put
            // right. The new path cannot be opened because plan.ics, a plain file, stands where
            // its folder should be.
            QTRY_COMPARE(written.size(), 3);
            QCOMPARE(written.last().first().toBool(), false);
            QVERIFY(!page.planFile().failure().isEmpty());
            f.context->settings().set(&Settings::setPlanExportPath, path);
            QTRY_COMPARE(written.size(), 4);
            QVERIFY(page.planFile().failure().isEmpty());

            // No event loop runs between this edit and the end of the block, so no timer can write
            // the new title. If it is in the file afterwards, the page's destruction put it there.
            page.lists().act(&ActivityOperations::editTodoTitle, id, QStringLiteral("写年报"));
        }
        // The page went before the moment passed: written all the same.
        QVERIFY(read().contains(QStringLiteral("写年报")));
    }

    void displayDate_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("expected");
        // Weeks start on Monday and are counted from the year's first Monday; the days before it
        // are w0. This is not the ISO week. The first Monday of 2026 is 5 January, and 14 December
        // comes 343 days, or 49 weeks, later, which gives w50 where ISO says 51. For 1 January
        // 2027, a Friday, ISO would give week 53 of the year before.
        QTest::newRow("before the first Monday")
            << QStringLiteral("2027-01-01") << QStringLiteral("2027-01-01 Fri w0");
        QTest::newRow("a Monday in December")
            << QStringLiteral("2026-12-14") << QStringLiteral("2026-12-14 Mon w50");
        QTest::newRow("a year starting on Monday")
            << QStringLiteral("2024-01-01") << QStringLiteral("2024-01-01 Mon w1");
        QTest::newRow("the Sunday after")
            << QStringLiteral("2024-01-07") << QStringLiteral("2024-01-07 Sun w1");
    }
    void displayDate()
    {
        QFETCH(QString, day);
        Home h;
        // navigateDate takes a day key as well as the words prev, next and today that the next
        // test uses.
        h.home->navigation().navigateDate(day);
        QTEST(h.home->dates().displayDate(), "expected");
    }

    void navigation()
    {
        Home h;
        AppDateService& dates = h.home->dates();
        QVERIFY(dates.isViewingToday());
        h.home->navigation().navigateDate(QStringLiteral("prev"));
        QCOMPARE(dates.appDateKey(), QStringLiteral("2026-12-14"));
        QVERIFY(dates.isViewingYesterday());
        // Two steps are needed to reach tomorrow: the first goes from the 14th back to the 15th,
        // the second on to the 16th.
        h.home->navigation().navigateDate(QStringLiteral("next"));
        h.home->navigation().navigateDate(QStringLiteral("next"));
        QVERIFY(dates.isViewingTomorrow());
        h.home->navigation().navigateDate(QStringLiteral("today"));
        QVERIFY(dates.isViewingToday());
    }

    void aDayOfWork()
    {
        Home h;
        const qint64 id = h.addTodo(QStringLiteral("写周报"), QStringLiteral("3"));
        h.lists().act(&ActivityOperations::pickActivityTodo, id);
        QCOMPARE(h.lists().viewedTodos().size(), 1);
        const qint64 todoId = *h.lists().viewedTodos().first().id;
        h.lists().act(&ActivityOperations::updateTodoPomo, todoId, QList<qint64>{3});
        PomoTally& tally = h.fixture.context->pomo();
        // Both numbers are 3 because there is one day with pomodoros; the day's count belongs to a
        // date, the global one is the sum that stays when another day is shown.
        QCOMPARE(tally.getPomoCountByDate(QStringLiteral("2026-12-15")), 3);
        QCOMPARE(tally.globalRealPomo(), 3);
        h.lists().act(&ActivityOperations::updateTodoPomo, todoId, QList<qint64>{2});
        QCOMPARE(tally.globalRealPomo(), 2);

        h.lists().act(&ActivityOperations::updateTodoStatus, todoId, true);
        QCOMPARE(*h.activity(id).status, ActivityStatus::Done);
        // What is stored is what the controller holds.
        QCOMPARE(loadTodos(h.fixture.context->store()).first().toObject(),
                 h.lists().todos().first().toJson());
        QCOMPARE(loadActivities(h.fixture.context->store()).size(), 1);

        // Another day shows nothing and the total stays.
        h.home->navigation().navigateDate(QStringLiteral("prev"));
        QVERIFY(h.lists().viewedTodos().isEmpty());
        QCOMPARE(tally.globalRealPomo(), 2);

        // The page shown again starts from the store, on today.
        HomePage again(*h.fixture.context);
        // The first page is still alive here, so two pages share one context. The new one has its
        // own lists, and finding 2 in them rather than 3 shows that the corrected count was
        // written.
        QCOMPARE(again.lists().viewedTodos().size(), 1);
        QCOMPARE(*again.lists().viewedTodos().first().realPomo, QList<qint64>{2});
    }

    void sheetEditsReachTheRows()
    {
        Home h;
        Activity appointment = newactivity::appointment(h.fixture.context->ids());
        appointment.title.set(QStringLiteral("会议"));
        appointment.dueRange.set(DueRange{at("2026-12-15T15:00:00+01:00"), QStringLiteral("60")});
        const qint64 id = *appointment.id;
        h.lists().act(&ActivityOperations::addActivity, appointment);
        // An appointment needs no picking: adding it makes its schedule row at once. It starts on
        // the 15th, the clock's today, so it is on view and Ongoing.
        QCOMPARE(h.lists().viewedSchedules().size(), 1);
        QCOMPARE(*h.activity(id).status, ActivityStatus::Ongoing);

        Activity edited = h.activity(id);
        edited.title.set(QStringLiteral("会议 📅"));
        edited.dueRange.set(DueRange{at("2026-12-16T15:00:00+01:00"), QStringLiteral("60")});
        // Moving the start to the 16th must change three places together: the row leaves today's
        // view, and both the activity and its row turn Idle. The row itself stays in schedules(),
        // where the new title, emoji included, is copied.
        h.lists().act(&ActivityOperations::updateActivity, edited);
        QVERIFY(h.lists().viewedSchedules().isEmpty()); // moved off today at once
        QCOMPARE(*h.activity(id).status, ActivityStatus::Idle);
        QCOMPARE(*h.lists().schedules().first().activityTitle, QStringLiteral("会议 📅"));
        QCOMPARE(*h.lists().schedules().first().status, ActivityStatus::Idle);
    }

    void typingIsSavedOnceItPausesAndBeforeAnythingElse()
    {
        Home h;
        const qint64 id = h.addTodo(QStringLiteral("Draft"), QStringLiteral("1"));
        // A copy of the stored text from before the typing, so that the check below can show that
        // the store is still untouched while the lists already hold the new title.
        const QString saved = *storedText(h.fixture.context->store(), StorageKeys::ACTIVITY);
        std::optional<ListsDelta> told;
        connect(&h.lists(), &HomeLists::changed, this, [&](const ListsDelta& d) { told = d; });
        Activity typed = h.activity(id);
        typed.title.set(QStringLiteral("Draft 2"));
        h.lists().act(&ActivityOperations::updateActivity, typed);
        // In the lists and told as a one-row edit at once; written later.
        ListsDelta oneRow;
        oneRow.activities.update(id);
        // The whole delta is compared, so any further row or list reported along with the edited
        // one fails the test, not just a missing update.
        QCOMPARE(told, std::optional<ListsDelta>(oneRow));
        QCOMPARE(*h.activity(id).title, QStringLiteral("Draft 2"));
        QVERIFY(h.lists().hasUnsaved());
        QCOMPARE(*storedText(h.fixture.context->store(), StorageKeys::ACTIVITY), saved);
        // Waits in real time with the event loop running; the manual clock stands still here. The
        // pause after which typing is saved has to end within this second.
        QTRY_VERIFY_WITH_TIMEOUT(!h.lists().hasUnsaved(), 1000);
        QVERIFY(
            storedText(h.fixture.context->store(), StorageKeys::ACTIVITY)->contains(u"Draft 2"));

        // Another action writes what typing left, in its own transaction.
        typed.title.set(QStringLiteral("Draft 3"));
        h.lists().act(&ActivityOperations::updateActivity, typed);
        h.lists().act(&ActivityOperations::togglePomoType, id);
        // Checked straight after act, with no event loop in between, so the typed title must have
        // been written by the toggle itself and not by the typing timer.
        QVERIFY(!h.lists().hasUnsaved());
        QVERIFY(
            storedText(h.fixture.context->store(), StorageKeys::ACTIVITY)->contains(u"Draft 3"));

        // And closing the page writes it too.
        typed = h.activity(id);
        // The copy was read again after togglePomoType. The older one still carries the pomodoro
        // type from before the toggle, and handing it to updateActivity would put that back.
        typed.title.set(QStringLiteral("Draft 4"));
        h.lists().act(&ActivityOperations::updateActivity, typed);
        h.home.reset();
        QVERIFY(
            storedText(h.fixture.context->store(), StorageKeys::ACTIVITY)->contains(u"Draft 4"));
    }

    // Only the records an action names are converted again for the store: a
    // change it left out would be lost. After each action, what is stored is
    // what the lists hold.
    void everyActionStoresWhatTheListsHold()
    {
        Home h;
        HomeLists& lists = h.lists();
        KeyValueStore& store = h.fixture.context->store();
        int step = 0;
        // Compares all three lists with the store, whichever one the action was about. saveNow
        // comes first because typed edits are held back for a moment. step counts these checks,
        // the three made during the setup included, so the first action in the list below is the
        // fourth check.
        const auto stored = [&] {
            lists.saveNow();
            ++step;
            return loadActivities(store) == jsonOf(lists.activities()) &&
                   loadTodos(store) == jsonOf(lists.todos()) &&
                   loadSchedules(store) == jsonOf(lists.schedules());
        };
        const qint64 a = h.addTodo(QStringLiteral("A"), QStringLiteral("2"));
        const qint64 b = h.addTodo(QStringLiteral("B"), QStringLiteral("1"));
        QVERIFY(stored());
        lists.act(&ActivityOperations::pickActivityTodo, a);
        lists.act(&ActivityOperations::pickActivityTodo, b);
        // The ids are kept rather than references to the rows, since later actions add, replace
        // and remove records in these lists.
        const qint64 ta = *lists.todos()[0].id;
        const qint64 tb = *lists.todos()[1].id;
        QVERIFY(stored());
        Activity meeting = newactivity::appointment(h.fixture.context->ids());
        meeting.dueRange.set(DueRange{at("2026-12-15T15:00:00+01:00"), QStringLiteral("30")});
        lists.act(&ActivityOperations::addActivity, meeting);
        const qint64 sm = *lists.schedules().last().id;
        QVERIFY(stored());
        // Each action works on what the ones before it left, so the order is part of the test:
        // estimates and titles are edited while the rows exist, repeats come before the
        // cancelling, and b is deleted near the end. A new action belongs where the records it
        // names are still there.
        const QList<std::function<void()>> actions{
            [&] { lists.act(&ActivityOperations::updateTodoStatus, ta, true); },
            [&] { lists.act(&ActivityOperations::updateScheduleStatus, sm, true); },
            [&] { lists.act(&ActivityOperations::updateTodoEst, tb, QList<qint64>{3}); },
            [&] {
                lists.act(&ActivityOperations::updateTodoEst, tb, QList<qint64>{3, 2});
            },
            [&] { lists.act(&ActivityOperations::updateTodoPomo, tb, QList<qint64>{1}); },
            [&] { lists.act(&ActivityOperations::updateTodoPriority, tb, 1); },
            [&] {
                lists.act(&ActivityOperations::placeTodos,
                          QList<std::pair<qint64, qint64>>{{tb, 2}});
            },
            [&] { lists.act(&ActivityOperations::editTodoTitle, tb, QStringLiteral("B2")); },
            [&] { lists.act(&ActivityOperations::editScheduleTitle, sm, QStringLiteral("M2")); },
            [&] { lists.act(&ActivityOperations::editTodoStart, tb, QStringLiteral("08:15")); },
            [&] { lists.act(&ActivityOperations::editTodoDone, ta, QStringLiteral("09:15")); },
            [&] { lists.act(&ActivityOperations::editScheduleDone, sm, QString()); },
            [&] { lists.act(&ActivityOperations::convertTodoToTask, tb); },
            [&] { lists.act(&ActivityOperations::convertScheduleToTask, sm); },
            [&] { lists.act(&ActivityOperations::togglePomoType, b); },
            [&] { lists.act(&ActivityOperations::createChildActivity, b); },
            [&] {
                // Takes whichever activity is last when the lambda runs, which is meant to be the
                // child made by the action just before. An action put between the two could change
                // the record used here.
                lists.act(&ActivityOperations::increaseChildActivity,
                          *lists.activities().last().id);
            },
            [&] {
                lists.act(&ActivityOperations::addActivityTags, b, QList<qint64>{1, 2},
                          std::nullopt);
            },
            [&] { lists.act(&ActivityOperations::removeActivityTag, b, 1); },
            [&] {
                // updateActivity counts as typing and is not written at once; the check after it
                // relies on saveNow. The activity is looked up when the lambda runs, so the
                // earlier changes to it are kept.
                Activity typed = h.activity(a);
                typed.title.set(QStringLiteral("typed"));
                lists.act(&ActivityOperations::updateActivity, typed);
            },
            [&] { lists.act(&ActivityOperations::repeatTodo, ta); },
            [&] { lists.act(&ActivityOperations::repeatSchedule, sm); },
            [&] { lists.act(&ActivityOperations::repeatActivity, *meeting.id); },
            [&] { lists.act(&ActivityOperations::convertActivityToTask, a); },
            [&] { lists.act(&ActivityOperations::cancelSchedule, sm); },
            [&] { lists.act(&ActivityOperations::cancelTodo, ta); },
            [&] { lists.act(&ActivityOperations::suspendTodo, tb); },
            [&] { lists.act(&ActivityOperations::deleteActivity, b); },
            [&] {
                // Sets the clock to the next morning, so that the roll-over has a new day to find.
                // What it does to the lists must reach the store like the result of any other
                // action.
                h.clock().setNowMs(at("2026-12-16T08:00:00+01:00"));
                h.home->rollOver().check();
            },
        };
        for (const auto& action : actions) {
            h.clock().advanceMs(1000);
            action();
            // A failure ends the test here, so the number in the message is that of the first
            // action whose result was not stored; later ones would only start from that same
            // difference.
            QVERIFY2(stored(), qPrintable(QStringLiteral("after action %1").arg(step)));
        }
    }

    void unTickingAnAppointmentLeavesItIdle()
    {
        Home h;
        Activity appointment = newactivity::appointment(h.fixture.context->ids());
        appointment.dueRange.set(DueRange{at("2026-12-15T15:00:00+01:00"), QStringLiteral("60")});
        const qint64 id = *appointment.id;
        h.lists().act(&ActivityOperations::addActivity, appointment);
        // updateScheduleStatus takes the id of the schedule row, while the status checked at the
        // end is that of the activity. When it was added this appointment was Ongoing, being due
        // today; ticking and un-ticking it does not bring that back.
        const qint64 row = *h.lists().schedules().first().id;
        h.lists().act(&ActivityOperations::updateScheduleStatus, row, true);
        h.lists().act(&ActivityOperations::updateScheduleStatus, row, false);
        // No start changed, so the start-time rule does not run again.
        QCOMPARE(*h.activity(id).status, ActivityStatus::Idle);
    }

    void theFocusRule()
    {
        Home h;
        const qint64 id = h.addTodo(QStringLiteral("t"), QStringLiteral("1"));
        h.lists().act(&ActivityOperations::pickActivityTodo, id);
        const qint64 todoId = *h.lists().todos().first().id;
        // The task record is made and linked to the todo and its activity at once.
        const auto task = h.lists().act(&ActivityOperations::convertTodoToTask, todoId);
        QVERIFY(task);
        QCOMPARE(*task->sourceId, todoId);
        QCOMPARE(*h.activity(id).taskId, *task->id);
        QCOMPARE(*h.lists().todos().first().taskId, *task->id);
        QCOMPARE(*h.fixture.context->tasks().getTask(*task->id)->activityTitle,
                 QStringLiteral("t"));
        HomeSelection& selection = h.home->selection();
        selection.selectRow(todoId);
        QCOMPARE(selection.selectedRowId(), std::optional<qint64>(todoId));
        // Focusing an activity takes over from the row selected just before: the row is let go,
        // and the task shown is the activity's own.
        h.home->navigation().updateActiveId(id);
        QCOMPARE(selection.selectedTaskId(), task->id.optional());
        QCOMPARE(selection.selectedRowId(), std::nullopt);

        // Without a task of its own, the todo's task is shown.
        Activity edited = h.activity(id);
        edited.taskId.clear();
        edited.tagIds.set({3});
        h.lists().act(&ActivityOperations::updateActivity, edited);
        Todo& todo = const_cast<Todo&>(h.lists().todos().first());
        todo.taskId.set(888);
        h.home->navigation().updateActiveId(id);
        QCOMPARE(selection.selectedTaskId(), std::optional<qint64>(888));
        QCOMPARE(h.home->navigation().taskPanelTagIds(), QList<qint64>{3});

        // Going to another day drops both the focused activity and its task, so nothing from the
        // day left behind stays in the panel.
        h.home->navigation().navigateDate(QStringLiteral("next"));
        QCOMPARE(selection.activeId(), std::nullopt);
        QCOMPARE(selection.selectedTaskId(), std::nullopt);
    }

    // The window is focused again on the morning of the 23-hour day.
    void aNewDayIsNoticedOnFocus()
    {
        Home h("2026-03-28T21:00:00+01:00");
        const qint64 id = h.addTodo(QStringLiteral("unfinished"), QStringLiteral("2"));
        h.lists().act(&ActivityOperations::pickActivityTodo, id);
        // A check on the same day must change nothing. It also shows that the Delayed found below
        // comes from the change of date and not from the check as such.
        h.home->rollOver().check();
        QCOMPARE(*h.activity(id).status, ActivityStatus::Ongoing);

        // The offset changes from +01:00 to +02:00 overnight: from 21:00 to 08:00 the wall clock
        // shows 11 hours, but only 10 pass. A new day has to be told by its calendar date, not by
        // the hours gone by.
        h.clock().setNowMs(at("2026-03-29T08:00:00+02:00"));
        QTest::ignoreMessage(QtInfoMsg, "[SYSTEM] 检测到真实日期变更。新日期: 2026-03-29");
        // Home muted the info messages, and the one expected above fails the test if it does not
        // come. Setting rules replaces all earlier ones, so the muting ends here for the other
        // categories too.
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.dates.info=true"));
        h.home->rollOver().check();
        QCOMPARE(*h.activity(id).status, ActivityStatus::Delayed);
        QCOMPARE(*h.lists().todos().first().status, ActivityStatus::Delayed);
        // The day on show stays where it was.
        QCOMPARE(h.home->dates().appDateKey(), QStringLiteral("2026-03-28"));
        QVERIFY(h.home->dates().isViewingYesterday());
        // Once per new day: a todo picked on the new day is not delayed by a second look.
        const qint64 fresh = h.addTodo(QStringLiteral("today's"), QStringLiteral("1"));
        h.lists().act(&ActivityOperations::pickActivityTodo, fresh);
        QSignalSpy changed(&h.lists(), &HomeLists::changed);
        h.home->rollOver().check();
        QCOMPARE(*h.activity(fresh).status, ActivityStatus::Ongoing);
        QCOMPARE(*h.activity(id).status, ActivityStatus::Delayed);
        QVERIFY(changed.isEmpty());
    }

    void timetables()
    {
        Home h;
        Timetables& timetables = h.home->timetables();
        QCOMPARE(timetables.type(), QStringLiteral("work"));
        QCOMPARE(timetables.blocks().size(), 12);
        // A copy: removing a block here changes nothing on the page until updateBlocks hands it
        // back.
        TimetableBlocks blocks = timetables.blocks();
        blocks.removeLast();
        timetables.updateBlocks(blocks);
        QCOMPARE(timetables.blocks().size(), 11);
        timetables.changeType(QStringLiteral("entertainment"));
        QCOMPARE(timetables.blocks().size(), 3);
        // Resets the timetable that is named, not the one on show, which is entertainment at this
        // point. Going back to work then shows 12 blocks again instead of the edited 11.
        timetables.resetSchedule(QStringLiteral("work"));
        timetables.changeType(QStringLiteral("work"));
        QCOMPARE(timetables.blocks().size(), 12);
        // The page opens on the work timetable as stored.
        HomePage again(*h.fixture.context);
        // Had the reset changed only the first page, the store would still hold the 11 blocks
        // saved before it and the new page would show those.
        QCOMPARE(again.timetables().blocks().size(), 12);
    }

    // Closed in the evening, opened the next morning: what was left open is
    // delayed once, as if the window had been focused at midnight.
    void aDayThatBeganWhileClosedIsNoticedAtStart()
    {
        Home h("2026-12-15T21:00:00+01:00");
        const qint64 id = h.addTodo(QStringLiteral("unfinished"), QStringLiteral("2"));
        h.lists().act(&ActivityOperations::pickActivityTodo, id);
        KeyValueStore& store = h.fixture.context->store();
        // The day is stored as JSON text, hence the quotes inside the string. It is what lets a
        // later page see that the date has changed while none was open.
        QCOMPARE(storedText(store, StorageKeys::LAST_HOME_DAY), QStringLiteral("\"2026-12-15\""));
        // The page goes while the clock still shows the evening, so the first to meet the new date
        // is the page made below, at its start.
        h.home.reset();

        h.clock().setNowMs(at("2026-12-16T08:00:00+01:00"));
        h.home = std::make_unique<HomePage>(*h.fixture.context);
        QCOMPARE(*h.activity(id).status, ActivityStatus::Delayed);
        QCOMPARE(*h.lists().todos().first().status, ActivityStatus::Delayed);
        // The delayed status must be in the store as soon as the page is open. Since the 16th is
        // now noted as the last day, a later start would not find the change again.
        QVERIFY(loadActivities(store).first().toObject().value(QStringLiteral("status")) ==
                QStringLiteral("delayed"));
        QCOMPARE(storedText(store, StorageKeys::LAST_HOME_DAY), QStringLiteral("\"2026-12-16\""));
        QVERIFY(h.home->dates().isViewingToday());

        // Opening again the same day changes nothing.
        const qint64 fresh = h.addTodo(QStringLiteral("today's"), QStringLiteral("1"));
        h.lists().act(&ActivityOperations::pickActivityTodo, fresh);
        h.home = std::make_unique<HomePage>(*h.fixture.context);
        QCOMPARE(*h.activity(fresh).status, ActivityStatus::Ongoing);
    }

    void unreadableListsAreKeptAside_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("readable");
        // readable tells whether the text may be used as a list: a JSON array, or nothing at all.
        // Text that is valid JSON but not an array counts as unreadable, like the object and the
        // number. One entry kept aside is expected exactly where this is false.
        QTest::newRow("broken text") << QStringLiteral("[{\"id\":1,") << false;
        QTest::newRow("an object where a list belongs") << QStringLiteral("{\"id\":1}") << false;
        QTest::newRow("a number") << QStringLiteral("42") << false;
        QTest::newRow("empty text reads as no todos") << QString() << true;
        QTest::newRow("a list") << QStringLiteral("[{\"id\":1,\"x\":[1]}]") << true;
    }
    void unreadableListsAreKeptAside()
    {
        QFETCH(QString, stored);
        QFETCH(bool, readable);
        Home h;
        KeyValueStore& store = h.fixture.context->store();
        // Written after Home has built its own page, whose lists are therefore empty. The second
        // page, made below, is the one that meets this text.
        QVERIFY(store.set(StorageKeys::TODO, stored));
        if (!readable) {
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression(QStringLiteral("加载数据时出错")));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("kept in table kept_aside")));
        }
        HomePage home(*h.fixture.context);
        QCOMPARE(home.lists().todos().size(),
                 stored.contains(QLatin1String("[{")) && readable ? 1 : 0);
        // A new todo replaces the list, but what could not be read is kept.
        const qint64 id = h.addTodo(QStringLiteral("写周报"), QStringLiteral("1"));
        h.lists().act(&ActivityOperations::pickActivityTodo, id);
        const QList<KeptAsideEntry> kept = store.keptAside();
        QCOMPARE(kept.size(), readable ? 0 : 1);
        if (!readable) {
            QCOMPARE(kept.first().key, StorageKeys::TODO);
            QCOMPARE(kept.first().text, stored);
        }
    }

    // Long lists are read on two threads; what one of them declines still
    // goes the general way, with an unreadable text kept aside.
    void longListsAreReadTheSameWay_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("loaded");
        QTest::newRow("whole") << QStringLiteral("]") << 6001;
        // A break at the very end costs the whole list: none of the 6000 good records before it is
        // loaded, since the text is taken as a list or not at all.
        QTest::newRow("broken at the end") << QStringLiteral(",{\"id\":") << 0;
    }
    void longListsAreReadTheSameWay()
    {
        QFETCH(QString, tail);
        QFETCH(int, loaded);
        Home h;
        KeyValueStore& store = h.fixture.context->store();
        QString activities = QStringLiteral("[");
        QString todos = QStringLiteral("[");
        for (int i = 1; i <= 6000; ++i) {
            const QString sep = i > 1 ? QStringLiteral(",") : QString();
            activities +=
                sep + QStringLiteral("{\"id\":%1,\"title\":\"第%1项 a long enough title\","
                                     "\"class\":\"T\",\"status\":\"\"}")
                          .arg(i);
            // Each arg call fills the lowest number left, wherever it occurs. For i = 1 the id
            // becomes 100001, and both the activityId and the number in the title become 1. The
            // last id is thus 106000, as checked below.
            todos +=
                sep + QStringLiteral("{\"id\":%1,\"activityId\":%2,\"activityTitle\":\"第%2项\","
                                     "\"idFormated\":\"\",\"estPomo\":[1]}")
                          .arg(100000 + i)
                          .arg(i);
        }
        // A record the direct reader cannot take (a number as title) sends it the general way.
        activities += QStringLiteral(",{\"id\":6001,\"title\":7}") + tail;
        todos += QStringLiteral("]");
        QVERIFY(store.set(StorageKeys::ACTIVITY, activities));
        QVERIFY(store.set(StorageKeys::TODO, todos));
        if (!loaded) {
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression(QStringLiteral("加载数据时出错")));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("kept in table kept_aside")));
        }
        // Expected in both rows of the data, because the record with a number as title is in the
        // text either way.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("wrong kind")));
        HomePage home(*h.fixture.context);
        QCOMPARE(home.lists().activities().size(), qsizetype(loaded));
        QCOMPARE(home.lists().todos().size(), 6000);
        QCOMPARE(*home.lists().todos().last().id, 106000);
        if (loaded) {
            QCOMPARE(*home.lists().activities().last().id, 6001);
        } else {
            QCOMPARE(store.keptAside().size(), 1);
        }
    }

    void theTimelinePlacesTodos()
    {
        Home h;
        const qint64 id = h.addTodo(QStringLiteral("写周报"), QStringLiteral("2"));
        h.lists().act(&ActivityOperations::pickActivityTodo, id);
        const qint64 todoId = *h.lists().viewedTodos().first().id;
        QSignalSpy changed(&h.lists(), &HomeLists::changed);
        h.lists().act(&ActivityOperations::placeTodos,
                      QList<std::pair<qint64, qint64>>{{todoId, 4}, {todoId + 12345, 1}});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(*h.lists().todos().first().positionIndex, 4);
        QCOMPARE(Todo::fromJson(loadTodos(h.fixture.context->store()).first().toObject())
                     .positionIndex.optional(),
                 std::optional<qint64>(4));
        // The timeline reports the same places again on every redraw: nothing to write.
        h.lists().act(&ActivityOperations::placeTodos,
                      QList<std::pair<qint64, qint64>>{{todoId, 4}});
        QCOMPARE(changed.size(), 1);
        // Another pomodoro type lives on other segments, so the place is let go.
        h.lists().act(&ActivityOperations::togglePomoType, id);
        QVERIFY(!h.lists().todos().first().positionIndex.has());
    }

    // The sheet has one writer: an interruption turned into an appointment is
    // appended through the lists' owner, so the next edit of the sheet keeps it.
    void anInterruptionBecomesAnActivityThroughTheSheetsOwner()
    {
        Home h;
        KeyValueStore& store = h.fixture.context->store();
        TaskService& tasks = h.fixture.context->tasks();
        const qint64 task = *tasks.createTaskFromTodo(1, QStringLiteral("t"), {})->id;
        h.clock().advanceMs(1000);
        const auto record =
            h.lists().act(&ActivityOperations::recordInterruption, task, QStringLiteral("打扰"),
                          InterruptionClass::E, ActivityClass::S, std::nullopt);
        QVERIFY(record);
        QCOMPARE(h.lists().activities().size(), 1);
        // The activity and the interruption's record share one id, which is how the one can be
        // found from the other. With class S the activity also gets a schedule row, marked with
        // the kind of interruption.
        QCOMPARE(*h.lists().activities().first().id, *record->id);
        QCOMPARE(h.lists().schedules().size(), 1);
        QCOMPARE(*h.lists().schedules().first().interruption, InterruptionClass::E);
        QCOMPARE(*tasks.getTask(task)->interruptionRecords->first().activityType, ActivityClass::S);

        h.addTodo(QStringLiteral("after"), QStringLiteral("1"));
        // Adding a to-do writes the lists as their owner holds them. Two stored activities mean
        // that the appointment was among them; had it been put into the store behind the owner's
        // back, this write would have dropped it.
        QCOMPARE(loadActivities(store).size(), 2);
        QCOMPARE(loadSchedules(store).size(), 1);

        // Noted only: the record, and nothing in the sheet.
        QVERIFY(h.lists().act(&ActivityOperations::recordInterruption, task,
                              QStringLiteral("又一个"), InterruptionClass::I, std::nullopt,
                              std::nullopt));
        // Without an activity class the interruption is just noted: the task now has two records,
        // and the sheet keeps the two activities it had.
        QCOMPARE(h.lists().activities().size(), 2);
        QCOMPARE(tasks.getTask(task)->interruptionRecords->size(), 2);
        // An unknown task record notes nothing and adds nothing.
        QVERIFY(!h.lists().act(&ActivityOperations::recordInterruption, 42, QStringLiteral("x"),
                               InterruptionClass::I, ActivityClass::T, std::nullopt));
        QCOMPARE(h.lists().activities().size(), 2);
    }

    // The first-run example is one action: every record lands in one write,
    // with estimates, two to-dos in today and a meeting later in the day.
    void theExampleDayIsOneAction_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("meetingAt");
        QTest::addColumn<QString>("status");
        // At 10:07 the meeting is set for 12:00 the same day and is ongoing. At 23:30 it falls at
        // 01:00 on the 16th, so it is idle, as an appointment on another day is.
        QTest::newRow("morning") << "2026-12-15T10:07:00+01:00"
                                 << "2026-12-15T12:00:00+01:00"
                                 << "ongoing";
        // Too late for a meeting today: it is tomorrow's.
        QTest::newRow("late evening") << "2026-12-15T23:30:00+01:00"
                                      << "2026-12-16T01:00:00+01:00"
                                      << "idle";
    }
    void theExampleDayIsOneAction()
    {
        QFETCH(QString, now);
        Home h(qPrintable(now));
        QVERIFY(exampleday::welcomeDue(h.lists(), h.fixture.context->settings().settings()));
        QSignalSpy changed(&h.lists(), &HomeLists::changed);
        QSignalSpy written(&h.lists(), &HomeLists::written);
        h.lists().act([&](ActivityOperations& operations) {
            return exampleday::load(operations, h.clock(), h.fixture.context->ids());
        });
        QCOMPARE(changed.size(), 1);
        QCOMPARE(written.size(), 1);
        QCOMPARE(h.lists().activities().size(), 4);
        QCOMPARE(h.lists().todos().size(), 2);
        QCOMPARE(h.lists().todos()[0].estPomo.valueOr({}), QList<qint64>{2});
        QCOMPARE(h.lists().schedules().size(), 1);
        // load adds the meeting last, so these checks depend on the order in which it makes its
        // records.
        const Activity& meeting = h.lists().activities().last();
        QFETCH(QString, status);
        QCOMPARE(meeting.status.valueOr(ActivityStatus::Idle) == ActivityStatus::Ongoing,
                 status == u"ongoing");
        QFETCH(QString, meetingAt);
        QCOMPARE(meeting.dueRange->start, std::optional<qint64>(at(qPrintable(meetingAt))));
        // Stored at once, every list of it.
        const KeyValueStore& store = h.fixture.context->store();
        // Read without saveNow or any waiting, so the records must have been written by the action
        // itself.
        QCOMPARE(QJsonDocument::fromJson(storedText(store, StorageKeys::ACTIVITY)->toUtf8())
                     .array()
                     .size(),
                 4);
        QCOMPARE(
            QJsonDocument::fromJson(storedText(store, StorageKeys::TODO)->toUtf8()).array().size(),
            2);
        QVERIFY(!exampleday::welcomeDue(h.lists(), h.fixture.context->settings().settings()));
    }

    // The lists read beside the building of the window are what the store
    // holds when the page opens: a write in between wins, and a text that
    // cannot be read goes the general way and is kept aside.
    void listsReadBesideTheWindowAreTheStoredOnes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("writtenMeanwhile");
        QTest::addColumn<QList<qint64>>("todoIds");
        const QString two = QStringLiteral("[{\"id\":11,\"activityId\":1},"
                                           "{\"id\":12,\"activityId\":2}]");
        QTest::newRow("as stored") << two << QString() << QList<qint64>{11, 12};
        // Lists taken from the early reading alone would still show 11 and 12; the page has to
        // notice that the text has changed since and show 13.
        QTest::newRow("written after the reading began")
            << two << QStringLiteral("[{\"id\":13,\"activityId\":3}]") << QList<qint64>{13};
        QTest::newRow("unreadable")
            << QStringLiteral("[{\"id\":11,") << QString() << QList<qint64>{};
    }
    void listsReadBesideTheWindowAreTheStoredOnes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, writtenMeanwhile);
        QFETCH(QList<qint64>, todoIds);
        QTemporaryDir dir;
        QString error;
        // Opened without Home, which would build a page straight away. Here the lists have to be
        // stored first, then the early reading begun, and the page made last.
        auto context = AppContext::open(dir.filePath(QStringLiteral("hourbloom.sqlite3")),
                                        std::make_unique<ManualClock>(1'765'800'000'000), &error);
        QVERIFY2(context, qPrintable(error));
        KeyValueStore& store = context->store();
        QVERIFY(
            store.set(StorageKeys::ACTIVITY, QStringLiteral("[{\"id\":1,\"title\":\"读书\"}]")));
        QVERIFY(store.set(StorageKeys::TODO, stored));
        context->prefetchPlan();
        // A null string means that nothing is written in between. The write comes after
        // prefetchPlan on purpose, so that the reading begun there is out of date.
        if (!writtenMeanwhile.isNull()) {
            QVERIFY(store.set(StorageKeys::TODO, writtenMeanwhile));
        }
        const bool unreadable = todoIds.isEmpty();
        if (unreadable) {
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression(QStringLiteral("加载数据时出错")));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("kept in table kept_aside")));
        }
        HomePage home(*context);
        QCOMPARE(home.lists().activities().size(), 1);
        QList<qint64> ids;
        for (const Todo& todo : home.lists().todos()) {
            ids.append(*todo.id);
        }
        QCOMPARE(ids, todoIds);
        QCOMPARE(store.keptAside().size(), unreadable ? 1 : 0);
    }

    void theWelcomeIsDueOnlyBeforeAnythingIsPlanned()
    {
        Home h;
        SettingsStore& settings = h.fixture.context->settings();
        QVERIFY(exampleday::welcomeDue(h.lists(), settings.settings()));
        settings.set(&Settings::setWelcomeClosed, true);
        QVERIFY(!exampleday::welcomeDue(h.lists(), settings.settings()));
        settings.set(&Settings::setWelcomeClosed, false);
        // The welcome has been opened again just above, so it is the activity in the sheet, not
        // the setting, that ends it here. It need not be picked for today.
        h.addTodo(QStringLiteral("读书"), QStringLiteral("1"));
        QVERIFY(!exampleday::welcomeDue(h.lists(), settings.settings()));
    }
};

// The .moc file included after this holds the meta-object code for the class. As the class is
// defined in a .cpp file, that code must come after its definition.
HOURBLOOM_CORE_TEST_MAIN(TestHomePage)
#include "TestHomePage.moc"
