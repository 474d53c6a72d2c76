#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "store/JsonStorage.h"
#include "store/StorageKeys.h"
#include "today/TaskService.h"

using namespace hourbloom;

namespace {

qint64 idOf(const std::optional<QJsonObject>& task)
{
    return task ? qint64(task->value(QStringLiteral("id")).toDouble()) : 0;
}

} // namespace

class TestTaskService final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.tasks.info=false")); }

    void recordsFromTheirSources()
    {
        StoreFixture f;
        TaskService tasks(*f.store, f.clock);
        const auto fromTodo =
            tasks.createTaskFromTodo(11, QStringLiteral("Read papers"), QStringLiteral("项目7"));
        QVERIFY(fromTodo);
        QCOMPARE(fromTodo->value(QStringLiteral("description")).toString(),
                 QStringLiteral("# Read papers"));
        QCOMPARE(fromTodo->value(QStringLiteral("source")).toString(), QStringLiteral("todo"));
        QCOMPARE(fromTodo->value(QStringLiteral("projectName")).toString(),
                 QStringLiteral("项目7"));
        const auto fromActivity = tasks.createTaskFromActivity(22, QStringLiteral("写作"));
        QVERIFY(!fromActivity->contains(QStringLiteral("projectName")));
        // Two records made in the same millisecond still differ.
        QVERIFY(fromActivity->value(QStringLiteral("id")) != fromTodo->value(QStringLiteral("id")));
        QCOMPARE(loadTasks(*f.store).size(), 2);
    }

    void observations()
    {
        StoreFixture f;
        TaskService tasks(*f.store, f.clock);
        const qint64 id = idOf(tasks.createTaskFromTodo(1, QStringLiteral("t"), {}));
        f.clock.advanceMs(5000);
        QVERIFY(tasks.addEnergyRecord(id, 7, QStringLiteral("  专注  ")));
        QVERIFY(tasks.addRewardRecord(id, 10, QString(50, QLatin1Char('x'))));
        QVERIFY(!tasks.addEnergyRecord(id, 11, QString()));
        QVERIFY(tasks.addInterruptionRecord(id, QStringLiteral("电话"), InterruptionClass::E,
                                            std::nullopt));
        QVERIFY(!tasks.addInterruptionRecord(id, QStringLiteral("   "), InterruptionClass::I,
                                             std::nullopt));
        QVERIFY(!tasks.addEnergyRecord(999, 5, QString()));
        const QJsonObject task = *tasks.getTask(id);
        const QJsonObject energy =
            task.value(QStringLiteral("energyRecords")).toArray().first().toObject();
        QCOMPARE(energy.value(QStringLiteral("description")).toString(), QStringLiteral("专注"));
        QCOMPARE(energy.value(QStringLiteral("id")).toDouble(), double(f.clock.nowMs()));
        QCOMPARE(task.value(QStringLiteral("rewardRecords"))
                     .toArray()
                     .first()[QStringLiteral("description")]
                     .toString()
                     .size(),
                 40);
        const QJsonObject interruption =
            task.value(QStringLiteral("interruptionRecords")).toArray().first().toObject();
        QVERIFY(interruption.value(QStringLiteral("activityType")).isNull());
        QCOMPARE(interruption.value(QStringLiteral("class")).toString(), QStringLiteral("E"));
    }

    void updatesAndUnknownIds()
    {
        StoreFixture f;
        TaskService tasks(*f.store, f.clock);
        const qint64 id = idOf(tasks.createTaskFromSchedule(3, QStringLiteral("a"), {}));
        QVERIFY(tasks.updateTask(
            id, {{QStringLiteral("description"), QStringLiteral("# b\n\n- [ ] x")}}));
        QCOMPARE(tasks.getTask(id)->value(QStringLiteral("description")).toString(),
                 QStringLiteral("# b\n\n- [ ] x"));
        QCOMPARE(tasks.getTask(id)->value(QStringLiteral("activityTitle")).toString(),
                 QStringLiteral("a"));
        const QString before = *storedText(*f.store, StorageKeys::TASK);
        QVERIFY(!tasks.updateTask(12345, {{QStringLiteral("description"), QString()}}));
        QCOMPARE(*storedText(*f.store, StorageKeys::TASK), before);
    }

    void anUnreadableListIsNeverOverwritten()
    {
        StoreFixture f;
        f.put(StorageKeys::TASK, QStringLiteral("[{\"id\":1,"));
        TaskService tasks(*f.store, f.clock);
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^加载数据时出错: ")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("kept in table kept_aside")));
        QVERIFY(!tasks.createTaskFromTodo(1, QStringLiteral("t"), {}));
        QCOMPARE(storedText(*f.store, StorageKeys::TASK), QStringLiteral("[{\"id\":1,"));
    }

    void activitiesFromInterruptions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withDate");
        QTest::newRow("a to-do") << int(ActivityClass::T) << true;
        QTest::newRow("an appointment") << int(ActivityClass::S) << false;
    }
    void activitiesFromInterruptions()
    {
        QFETCH(int, kind);
        QFETCH(bool, withDate);
        StoreFixture f;
        TaskService tasks(*f.store, f.clock);
        const qint64 id = idOf(tasks.createTaskFromTodo(1, QStringLiteral("t"), {}));
        f.clock.advanceMs(1000);
        const qint64 interruptionId = f.clock.nowMs();
        QVERIFY(tasks.addInterruptionRecord(id, QStringLiteral("想到一个点子"),
                                            InterruptionClass::I, ActivityClass(kind)));
        const auto activity = tasks.createActivityFromInterruption(
            id, interruptionId, ActivityClass(kind),
            withDate ? std::optional<qint64>(interruptionId) : std::nullopt);
        QVERIFY(activity);
        QCOMPARE(*activity->id, interruptionId);
        QCOMPARE(*activity->title, QStringLiteral("想到一个点子"));
        QCOMPARE(*activity->interruption, InterruptionClass::I);
        QVERIFY(activity->parentId.isNull());
        QCOMPARE(*activity->status, ActivityStatus::Idle);
        if (ActivityClass(kind) == ActivityClass::T) {
            QCOMPARE(*activity->pomoType, PomoType::Tomato);
            QCOMPARE(*activity->dueDate, interruptionId);
        } else {
            QVERIFY(!activity->pomoType.has());
            QCOMPARE(*activity->dueRange, (DueRange{std::nullopt, QStringLiteral("60")}));
        }
        QCOMPARE(loadActivities(*f.store).size(), 1);
        QVERIFY(!tasks.createActivityFromInterruption(id, 1, ActivityClass::T, std::nullopt));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestTaskService)
#include "TestTaskService.moc"
