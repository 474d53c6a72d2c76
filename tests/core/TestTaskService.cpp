/*
 * Exercises the service that makes, changes and reads back tracked tasks, which are kept as one
 * JSON list under a single storage key. Each test builds its own fixture, works through the
 * service, and then compares the returned records with what the store holds, as parsed JSON or as
 * raw text. Ids follow the fixture's clock, so the tests that compare an id with the time first
 * move the clock on. Turning an interruption into an activity hands the activity back to the
 * caller and leaves the stored lists as they were.
 */
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/common/IdSource.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"
#include "core/today/TaskService.h"

using namespace hourbloom;

namespace {

// The base is built first and supplies the clock and the store that the members below take in
// their initialisers.
struct Tasks : StoreFixture
{
    IdSource ids{clock};
    // Has to stay below ids: members are built in declaration order, and this one is handed ids
    // while it is being built.
    TaskService tasks{*store, ids};
};

} // namespace

class TestTaskService final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. setFilterRules replaces the
    // whole earlier rule set, so a wider rule set by one test ends here.
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.tasks.info=false")); }

    void recordsFromTheirSources()
    {
        Tasks f;
        // Attached before the first create, so the count of 2 below means one signal for each
        // record made.
        QSignalSpy changed(&f.tasks, &TaskService::changed);
        const auto fromTodo =
            f.tasks.createTaskFromTodo(11, QStringLiteral("Read papers"), QStringLiteral("项目7"));
        QVERIFY(fromTodo);
        // The title becomes a Markdown heading: "Read papers" is stored as "# Read papers".
        QCOMPARE(*fromTodo->description, QStringLiteral("# Read papers"));
        QCOMPARE(*fromTodo->source, QStringLiteral("todo"));
        QCOMPARE(*fromTodo->sourceId, 11);
        QCOMPARE(*fromTodo->projectName, QStringLiteral("项目7"));
        QVERIFY(fromTodo->energyRecords->isEmpty());
        const auto fromActivity = f.tasks.createTaskFromActivity(22, QStringLiteral("写作"));
        // Without a project the field is absent, and its key is left out of the JSON instead of
        // being written as null.
        QVERIFY(!fromActivity->projectName.has());
        QVERIFY(!fromActivity->toJson().contains(QStringLiteral("projectName")));
        // Two records made in the same millisecond still differ.
        QVERIFY(fromActivity->id != fromTodo->id);
        // Read from the store, not from the service, so both records must already be written when
        // the create calls return.
        QCOMPARE(loadTasks(*f.store).size(), 2);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(f.tasks.getTask(*fromTodo->id), fromTodo);
    }

    void observations()
    {
        Tasks f;
        const qint64 id = *f.tasks.createTaskFromTodo(1, QStringLiteral("t"), {})->id;
        // Moves past the task's own id, so the energy record can carry exactly the current time as
        // its id, as checked below.
        f.clock.advanceMs(5000);
        QVERIFY(f.tasks.addEnergyRecord(id, 7, QStringLiteral("  专注  ")));
        QVERIFY(f.tasks.addRewardRecord(id, 10, QString(50, QLatin1Char('x'))));
        // 11 is refused, while the reward above is accepted with 10.
        QVERIFY(!f.tasks.addEnergyRecord(id, 11, QString()));
        QVERIFY(f.tasks.addInterruptionRecord(id, QStringLiteral("电话"), InterruptionClass::E,
                                              std::nullopt));
        // A description of nothing but spaces counts as empty, and the interruption is refused.
        QVERIFY(!f.tasks.addInterruptionRecord(id, QStringLiteral("   "), InterruptionClass::I,
                                               std::nullopt));
        // The value 5 is in range here; the call fails because no task has the id 999.
        QVERIFY(!f.tasks.addEnergyRecord(999, 5, QString()));
        // A local copy, which keeps the references to its records taken below alive until the test
        // ends.
        const TrackedTask task = *f.tasks.getTask(id);
        const EnergyRecord& energy = task.energyRecords->first();
        QCOMPARE(*energy.description, QStringLiteral("专注"));
        QCOMPARE(*energy.value, 7);
        QCOMPARE(*energy.id, f.clock.nowMs());
        // The 50 characters given were cut to 40; the record was shortened, not refused.
        QCOMPARE(task.rewardRecords->first().description->size(), 40);
        const InterruptionRecord& interruption = task.interruptionRecords->first();
        QVERIFY(interruption.activityType.isNull());
        QCOMPARE(*interruption.interruptionClass, InterruptionClass::E);
        // As stored: null, not absent, for an interruption that became nothing.
        const QJsonObject stored = loadTasks(*f.store)
                                       .first()
                                       .toObject()
                                       .value(QStringLiteral("interruptionRecords"))
                                       .toArray()
                                       .first()
                                       .toObject();
        QVERIFY(stored.value(QStringLiteral("activityType")).isNull());
        QCOMPARE(stored.value(QStringLiteral("class")).toString(), QStringLiteral("E"));
    }

    void updatesAndUnknownIds()
    {
        Tasks f;
        const qint64 id = *f.tasks.createTaskFromSchedule(3, QStringLiteral("a"), {})->id;
        // The callback edits the record in place, and the service stores the result. Fields it
        // leaves alone, such as activityTitle, keep their values.
        QVERIFY(f.tasks.updateTask(
            id, [](TrackedTask& task) { task.description.set(QStringLiteral("# b\n\n- [ ] x")); }));
        QCOMPARE(*f.tasks.getTask(id)->description, QStringLiteral("# b\n\n- [ ] x"));
        QCOMPARE(*f.tasks.getTask(id)->activityTitle, QStringLiteral("a"));
        // Kept as raw text, so that even a rewrite that merely reordered or reformatted the list
        // would show up.
        const QString before = *storedText(*f.store, StorageKeys::TASK);
        QVERIFY(!f.tasks.updateTask(12345, [](TrackedTask& task) { task.description.clear(); }));
        QCOMPARE(*storedText(*f.store, StorageKeys::TASK), before);
    }

    // Records and entries of other versions survive every change of the list.
    void whatOtherVersionsStoredIsKept()
    {
        Tasks f;
        // Three entries: a bare number, a task with an unknown key, an unknown key inside a record
        // and a string where a list belongs, and a task with little more than an id.
        const QString stored = QStringLiteral(
            R"([7,{"id":5,"mood":"calm","energyRecords":[{"id":1,"value":3,"note":"x"}],)"
            R"("rewardRecords":"none"},{"id":6,"activityTitle":"b"}])");
        f.put(StorageKeys::TASK, stored);
        // Silences all hourbloom categories for the rest of this test; init() sets its own rule
        // again before the next one.
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false"));
        // Changing task 5 writes the whole list again, so its neighbours have to come through that
        // write too.
        QVERIFY(f.tasks.addEnergyRecord(5, 8, QStringLiteral("ok")));
        const QJsonArray tasks = loadTasks(*f.store);
        QCOMPARE(tasks.size(), 3);
        QCOMPARE(tasks[0].toInt(), 7);
        const QJsonObject task = tasks[1].toObject();
        QCOMPARE(task.value(QStringLiteral("mood")).toString(), QStringLiteral("calm"));
        QCOMPARE(task.value(QStringLiteral("rewardRecords")).toString(), QStringLiteral("none"));
        const QJsonArray energy = task.value(QStringLiteral("energyRecords")).toArray();
        // The new record is appended behind the old one, which keeps its "note".
        QCOMPARE(energy.size(), 2);
        QCOMPARE(energy[0].toObject().value(QStringLiteral("note")).toString(),
                 QStringLiteral("x"));
        // Compared as a whole JSON value, so fields that entry 6 lacks must not be filled in with
        // defaults.
        QCOMPARE(tasks[2], QJsonDocument::fromJson(stored.toUtf8()).array()[2]);
    }

    void anUnreadableListIsNeverOverwritten()
    {
        Tasks f;
        // JSON cut off in the middle of an object, so the list cannot be parsed at all.
        f.put(StorageKeys::TASK, QStringLiteral("[{\"id\":1,"));
        // Both messages must be announced before the call that logs them. They are checks as well:
        // Qt Test fails the test if an announced message does not arrive.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^加载数据时出错: ")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("kept in table kept_aside")));
        QVERIFY(!f.tasks.createTaskFromTodo(1, QStringLiteral("t"), {}));
        QCOMPARE(storedText(*f.store, StorageKeys::TASK), QStringLiteral("[{\"id\":1,"));
    }

    void activitiesFromInterruptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withDate");
        // The class travels as an int and is cast back in the test.
        QTest::newRow("a to-do") << int(ActivityClass::T) << true;
        QTest::newRow("an appointment") << int(ActivityClass::S) << false;
    }
    void activitiesFromInterruptions()
    {
        QFETCH(int, kind);
        QFETCH(bool, withDate);
        Tasks f;
        const qint64 id = *f.tasks.createTaskFromTodo(1, QStringLiteral("t"), {})->id;
        f.clock.advanceMs(1000);
        const auto interruption = f.tasks.addInterruptionRecord(
            id, QStringLiteral("想到一个点子"), InterruptionClass::I, ActivityClass(kind));
        QVERIFY(interruption);
        const qint64 interruptionId = *interruption->id;
        QCOMPARE(interruptionId, f.clock.nowMs());
        // Taken after the interruption was added, since that write is expected; the conversion
        // that follows must not cause another.
        const QString tasksBefore = *storedText(*f.store, StorageKeys::TASK);
        const auto activity = f.tasks.createActivityFromInterruption(
            id, interruptionId, ActivityClass(kind),
            withDate ? std::optional<qint64>(interruptionId) : std::nullopt);
        QVERIFY(activity);
        // The activity takes over the interruption's id, so the two can be matched later.
        QCOMPARE(*activity->id, interruptionId);
        QCOMPARE(*activity->title, QStringLiteral("想到一个点子"));
        QCOMPARE(*activity->interruption, InterruptionClass::I);
        QVERIFY(activity->parentId.isNull());
        QCOMPARE(*activity->status, ActivityStatus::Idle);
        // A to-do gets a pomodoro type and the due date passed in. An appointment gets no type,
        // and a range with no start and the length "60", held as text.
        if (ActivityClass(kind) == ActivityClass::T) {
            QCOMPARE(*activity->pomoType, PomoType::Tomato);
            QCOMPARE(*activity->dueDate, interruptionId);
        } else {
            QVERIFY(!activity->pomoType.has());
            QCOMPARE(*activity->dueRange, (DueRange{std::nullopt, QStringLiteral("60")}));
        }
        // The sheet has its own writer: nothing is stored here.
        QVERIFY(!storedText(*f.store, StorageKeys::ACTIVITY));
        QCOMPARE(*storedText(*f.store, StorageKeys::TASK), tasksBefore);
        // The task exists but has no interruption with the id 1, so nothing is returned.
        QVERIFY(!f.tasks.createActivityFromInterruption(id, 1, ActivityClass::T, std::nullopt));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestTaskService)
#include "TestTaskService.moc"
