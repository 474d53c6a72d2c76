/*
 * Runs one user action for each stored text and checks whether the owner of that key copied the
 * text aside before writing over it. The data rows pair a key and a stored text with an Action;
 * run() turns the Action into calls on the app's services, and the test then searches the store's
 * kept-aside entries for that same key and text. The clock stands at 10:00 on 15 December 2026 in
 * Berlin, so 2026-12-15 in a stored text means today. Rows that expect no copy must also show that
 * the action rewrote the key.
 */
#include "ContextFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/NewActivities.h"
#include "core/activities/TagStore.h"
#include "core/common/ThemeColors.h"
#include "core/review/StatisticsStore.h"
#include "core/shell/HomePage.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"
#include "core/today/TaskService.h"
#include "core/today/WritingTemplates.h"

using namespace hourbloom;

namespace {

// What a user does that makes the owner of a key write it.
enum class Action
{
    OpenHome,      // open the home page, add a to-do and an appointment, pick the to-do
    Tick,          // the same, then tick a pomodoro of the to-do
    Click,         // press a timer button (the click log)
    AddTag,        // make a new tag
    EditTimetable, // change the work timetable
    AddTemplate,   // save a new writing template
    SetDuration,   // change the work period's length
    TrackTask,     // start a task record
};

// Goes through the services and pages instead of writing the key itself, so the owners' own read
// and write paths run. Results are not checked here; the caller looks at the store afterwards.
void run(Action action, AppContext& context)
{
    switch (action) {
    case Action::OpenHome:
    case Action::Tick: {
        // The lists are reached by reference through the page, so it has to live until the last
        // act().
        HomePage page(context);
        HomeLists& lists = page.lists();
        Activity todo = newactivity::todo(context.clock(), context.ids());
        todo.title.set(QStringLiteral("读书"));
        todo.estPomoI.set(QStringLiteral("2"));
        const qint64 id = *todo.id;
        lists.act(&ActivityOperations::addActivity, std::move(todo));
        Activity appointment = newactivity::appointment(context.ids());
        appointment.title.set(QStringLiteral("牙医"));
        lists.act(&ActivityOperations::addActivity, std::move(appointment));
        lists.act(&ActivityOperations::pickActivityTodo, id);
        // Tick relies on the picked to-do standing last in the list; if picking inserted it
        // elsewhere, another one would be ticked.
        if (action == Action::Tick) {
            lists.act(&ActivityOperations::updateTodoPomo, *lists.todos().last().id,
                      QList<qint64>{1});
        }
        return;
    }
    case Action::Click:
        context.statistics().recordClick(QStringLiteral("start"));
        return;
    case Action::AddTag:
        context.tags().addTag(QStringLiteral("新"), QString::fromLatin1(theme::newTagColor),
                              QString::fromLatin1(theme::newTagBackground));
        return;
    case Action::EditTimetable: {
        Timetables timetables(context.store());
        TimetableBlocks blocks = timetables.blocks();
        // The extra block makes the new list differ from the stored one, which the read-whole row
        // needs in order to see the key change.
        blocks.append({QStringLiteral("99"), QStringLiteral("working"), QStringLiteral("20:00"),
                       QStringLiteral("21:00")});
        timetables.updateBlocks(blocks);
        return;
    }
    case Action::AddTemplate:
        context.writingTemplates().confirm({777, QStringLiteral("周报"), QStringLiteral("本周")});
        return;
    case Action::SetDuration:
        context.settings().set(&Settings::setWorkDuration, 30);
        return;
    case Action::TrackTask:
        (void)context.tasks().createTaskFromActivity(1, QStringLiteral("读书"));
        return;
    }
}

} // namespace

// Lets QTest columns and QFETCH carry an Action; the macro has to stand at global scope.
Q_DECLARE_METATYPE(Action)

// Every owner of a stored key keeps a text it cannot read whole (broken, of
// another kind, with entries or members of another kind) aside before its
// next write replaces it; a text it reads whole is not copied.
class TestKeptAside final : public QObject
{
    Q_OBJECT

    const ScopedTimeZone m_zone{"Europe/Berlin"};

private Q_SLOTS:
    // QTest calls init and cleanup around every data row, so the log categories are silenced for
    // one row at a time.
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false")); }
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void ownersKeepWhatTheyCannotRead_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("kept");
        const auto row = [](const char* name, const QString& key, const char* stored, Action action,
                            bool kept) {
            QTest::newRow(name) << key << QString::fromUtf8(stored) << action << kept;
        };
        using K = QString;
        const K activities = StorageKeys::ACTIVITY;
        const K todos = StorageKeys::TODO;
        const K schedules = StorageKeys::SCHEDULE;
        const K day = StorageKeys::LAST_HOME_DAY;
        // One good record among the entries is not enough: writing the list back could lose 5 and
        // "x", so the whole text is to be kept.
        row("sheet: entries that are not records", activities,
            R"([{"id":1,"title":"a","class":"T"},5,"x"])", Action::OpenHome, true);
        row("sheet: an object", activities, R"({"id":1})", Action::OpenHome, true);
        row("sheet: read whole", activities, R"([{"id":1,"title":"a","class":"T"}])",
            Action::OpenHome, false);
        row("todos: a null entry", todos, R"([null,{"id":2,"activityId":1}])", Action::OpenHome,
            true);
        row("schedules: a list in a list", schedules, R"([[1]])", Action::OpenHome, true);
        row("day seen: an object", day, "{}", Action::OpenHome, true);
        // Valid JSON text, but no date; the reader has to check the meaning as well as the kind.
        row("day seen: not a day", day, R"("someday")", Action::OpenHome, true);
        row("day seen: broken", day, "\"2026-12", Action::OpenHome, true);
        // Yesterday by the test's clock, so opening the page has to move the day on and rewrite
        // the key.
        row("day seen: a day", day, R"("2026-12-14")", Action::OpenHome, false);
        // Follows the JSON number grammar but exceeds the range of a double.
        row("count: out of range", StorageKeys::GLOBAL_POMO_COUNT, "1e999999", Action::Tick, true);
        row("count: trailing letters", StorageKeys::GLOBAL_POMO_COUNT, "12abc", Action::Tick, true);
        row("count: negative", StorageKeys::GLOBAL_POMO_COUNT, "-3", Action::Tick, true);
        row("count: a count", StorageKeys::GLOBAL_POMO_COUNT, "12", Action::Tick, false);
        row("days: today not a record", StorageKeys::DAILY_POMOS, R"({"2026-12-15":5})",
            Action::Tick, true);
        row("days: a count that is text", StorageKeys::DAILY_POMOS,
            R"({"2026-12-15":{"count":"2","diff":0}})", Action::Tick, true);
        row("days: a list", StorageKeys::DAILY_POMOS, "[1]", Action::Tick, true);
        row("days: read whole", StorageKeys::DAILY_POMOS,
            R"({"2026-12-14":{"count":2,"diff":2},"2026-12-15":{"count":0,"diff":0}})",
            Action::Tick, false);
        row("clicks: a list", StorageKeys::STATISTICS, "[1,2,3]", Action::Click, true);
        row("clicks: not a list", StorageKeys::STATISTICS, R"({"clicks":{"a":1},"lastId":2})",
            Action::Click, true);
        // The outer object and the list are right; the wrong kind sits one level down, in an
        // entry, and in the next row deeper still, in a member of an entry.
        row("clicks: a number for a click", StorageKeys::STATISTICS, R"({"clicks":[7],"lastId":1})",
            Action::Click, true);
        row("clicks: a label that is a number", StorageKeys::STATISTICS,
            R"({"clicks":[{"id":1,"label":5,"timestamp":1}],"lastId":1})", Action::Click, true);
        row("clicks: read whole", StorageKeys::STATISTICS,
            R"({"clicks":[{"id":1,"label":"start","timestamp":1765800000000}],"lastId":1})",
            Action::Click, false);
        row("tags: an entry that is text", StorageKeys::TAG,
            R"([{"id":1,"name":"学习","color":"#fff","backgroundColor":"#000","count":0},"x"])",
            Action::AddTag, true);
        row("tags: a name that is a number", StorageKeys::TAG,
            R"([{"id":1,"name":5,"color":"#fff","backgroundColor":"#000","count":0}])",
            Action::AddTag, true);
        row("tags: read whole", StorageKeys::TAG,
            R"([{"id":1,"name":"学习","color":"#fff","backgroundColor":"#000","count":0}])",
            Action::AddTag, false);
        // EditTimetable must write the timetable under this same key, or the read-whole row below
        // fails.
        const K work = StorageKeys::timetableKey(QStringLiteral("work"));
        row("timetable: an object", work, R"({"a":1})", Action::EditTimetable, true);
        row("timetable: an end that is a number", work,
            R"([{"id":"1","category":"living","start":"06:00","end":9}])", Action::EditTimetable,
            true);
        row("timetable: read whole", work,
            R"([{"id":"1","category":"living","start":"06:00","end":"09:00"}])",
            Action::EditTimetable, false);
        row("templates: a number among them", StorageKeys::WRITING_TEMPLATE,
            R"([{"id":1,"title":"t","content":"c"},3])", Action::AddTemplate, true);
        row("settings: durations as text", StorageKeys::GLOBAL_SETTINGS, R"({"durations":"25"})",
            Action::SetDuration, true);
        // Never written over: the task records refuse to write a list they cannot read.
        row("task records: an object", StorageKeys::TASK, R"({"id":1})", Action::TrackTask, true);
    }
    void ownersKeepWhatTheyCannotRead()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(Action, action);
        QFETCH(bool, kept);
        ContextFixture f(
            QDateTime::fromString(QStringLiteral("2026-12-15T10:00:00+01:00"), Qt::ISODate)
                .toMSecsSinceEpoch());
        KeyValueStore& store = f.context->store();
        // Put straight into the store, bypassing the owners, so that even broken text can stand
        // under the key.
        QVERIFY(store.set(key, stored));
        run(action, *f.context);
        bool found = false;
        for (const KeptAsideEntry& entry : store.keptAside()) {
            // Key and text must both match, since the same action may touch other keys and keep
            // other texts aside.
            found |= entry.key == key && entry.text == stored;
        }
        QCOMPARE(found, kept);
        if (!kept) {
            // Without this, a row expecting no copy would pass merely because the action left the
            // key alone. Rows with kept set skip it, as the task records never replace a list they
            // cannot read.
            QVERIFY2(storedText(store, key) != stored, "the action does not write the key");
        }
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestKeptAside)
#include "TestKeptAside.moc"
