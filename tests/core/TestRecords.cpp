#include "TestMain.h"
#include "core/records/Activity.h"
#include "core/records/PomoSums.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace hourbloom;

namespace {

// A file that cannot be opened gives an empty object, so the lists taken from it are empty;
// expectRoundTrip() refuses those.
QJsonObject fixture()
{
    QFile file(QFINDTESTDATA("fixtures/records.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject parseObject(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

template <typename Record> void expectRoundTrip(const QJsonArray& list)
{
    // Without this check an empty list would pass, as the loop would compare nothing.
    QVERIFY(!list.isEmpty());
    for (const QJsonValue& value : list) {
        const QJsonObject original = value.toObject();
        const Record record = Record::fromJson(original);
        QCOMPARE(record.toJson(), original);
        // Re-reading what was written gives the same record.
        QVERIFY(Record::fromJson(record.toJson()) == record);
    }
}

} // namespace

class TestRecords final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function. The warnings must be on, because a test that
    // expects one fails if it does not come.
    void init()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.records.warning=true"));
    }

    void storedListsSurviveARoundTrip()
    {
        const QJsonObject lists = fixture();
        expectRoundTrip<Activity>(lists.value(QStringLiteral("activitySheet")).toArray());
        expectRoundTrip<Todo>(lists.value(QStringLiteral("todayTodo")).toArray());
        expectRoundTrip<Schedule>(lists.value(QStringLiteral("todaySchedule")).toArray());
    }

    void fieldsReadAsStored()
    {
        // The indexes below depend on the order of the fixture's list; new examples belong at its
        // end.
        const QJsonArray activities = fixture().value(QStringLiteral("activitySheet")).toArray();
        const Activity todo = Activity::fromJson(activities[0].toObject());
        QCOMPARE(*todo.activityClass, ActivityClass::T);
        QCOMPARE(*todo.title, QStringLiteral("写周报 🍅"));
        QCOMPARE(*todo.status, ActivityStatus::Ongoing);
        QVERIFY(!todo.parentId.has());
        QVERIFY(todo.parentId.isNull()); // null and absent read alike, but null is kept
        QCOMPARE(*todo.tagIds, (QList<qint64>{1, 7}));

        const Activity appointment = Activity::fromJson(activities[1].toObject());
        // The range itself is there: its start is missing and its duration is an empty text, and
        // the two must stay distinct.
        QCOMPARE(appointment.dueRange->start, std::nullopt);
        QCOMPARE(appointment.dueRange->duration, QString());
        // A stored false is a value of its own, not the same as a field that is absent.
        QCOMPARE(*appointment.isUntaetigkeit, false);
        QVERIFY(!appointment.pomoType.has());

        const Activity untyped = Activity::fromJson(activities[4].toObject());
        // The default is applied when the type is asked for, so the field itself need not be
        // filled in.
        QCOMPARE(untyped.effectivePomoType(), PomoType::Tomato);
        QCOMPARE(*Activity::fromJson(activities[3].toObject()).interruption, InterruptionClass::E);
    }

    void valuesOfTheWrongKindAreKeptNotLost()
    {
        // Each field here is wrong in its own way: a number given as text, an unknown class or
        // status, a list where text belongs, an object of the wrong shape. "paused" is a text, but
        // not one of the status texts.
        const QJsonObject odd = parseObject(
            R"x({"id": "1765800000000", "class": "X", "title": ["not", "text"],
                "tagIds": [1, "two"], "dueRange": {"start": 1}, "status": "paused",
                "isUntaetigkeit": "yes"})x");
        // The expected warnings are announced before the record is read, one for each of the seven
        // fields. A warning that does not appear fails the test.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("wrong kind in \"id\"")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("wrong kind in \"class\"")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("wrong kind in \"title\"")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("wrong kind in \"status\"")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("wrong kind in \"tagIds\"")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("wrong kind in \"dueRange\"")));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("wrong kind in \"isUntaetigkeit\"")));
        Activity activity = Activity::fromJson(odd);
        QVERIFY(!activity.id.has());
        QVERIFY(!activity.title.has());
        // One bad entry makes the whole list unreadable. Keeping just the 1 would lose "two" at
        // the next write.
        QVERIFY(!activity.tagIds.has());
        QVERIFY(!activity.dueRange.has());
        QVERIFY(!activity.status.has());
        // What could not be read is written back as it was, so loading and saving does not destroy
        // it.
        QCOMPARE(activity.toJson(), odd);

        // A value given later replaces what could not be read.
        activity.title.set(QStringLiteral("新标题"));
        QCOMPARE(activity.toJson().value(QStringLiteral("title")).toString(),
                 QStringLiteral("新标题"));
        // Clearing also drops the kept raw value; otherwise the old list would come back in the
        // written object.
        activity.tagIds.clear();
        QVERIFY(!activity.toJson().contains(QStringLiteral("tagIds")));
    }

    void absentFieldsStayAbsent()
    {
        Todo todo;
        todo.id.set(1765810000000);
        todo.activityId.set(1765800000000);
        todo.activityTitle.set(QStringLiteral("x"));
        todo.status.set(ActivityStatus::Ongoing);
        // An empty list is still a value, so the key is written, unlike fields that were never
        // set.
        todo.estPomo.set({});
        const QJsonObject written = todo.toJson();
        // QJsonObject gives its keys in sorted order, whatever the order in which the fields were
        // set.
        QCOMPARE(written.keys(),
                 (QStringList{QStringLiteral("activityId"), QStringLiteral("activityTitle"),
                              QStringLiteral("estPomo"), QStringLiteral("id"),
                              QStringLiteral("status")}));
        // JSON numbers are doubles here, and an id of 13 digits is still held exactly.
        QCOMPARE(written.value(QStringLiteral("id")).toDouble(), 1765810000000.0);
        // Null is written as null, while a field that was never set leaves no key.
        todo.dueDate.setNull();
        QVERIFY(todo.toJson().value(QStringLiteral("dueDate")).isNull());
    }

    void sums_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("estimate");
        QTest::addColumn<double>("real");
        QTest::addColumn<double>("effective");
        QTest::newRow("tomato, re-estimated")
            << QStringLiteral(
                   R"({"pomoType":"🍅","estPomo":[3,2],"realPomo":[3,1],"status":"ongoing"})")
            << 5.0 << 4.0 << 5.0;
        // Four cherries at one half each make 2, in the estimate and in the real sum alike.
        QTest::newRow("cherry counts half")
            << QStringLiteral(R"({"pomoType":"🍒","estPomo":[4],"realPomo":[4],"status":"done"})")
            << 2.0 << 2.0 << 2.0;
        // Once done, the real count of 1 replaces the estimate of 4. Grapes count in full in these
        // sums.
        QTest::newRow("done counts what was done")
            << QStringLiteral(R"({"pomoType":"🍇","estPomo":[4],"realPomo":[1],"status":"done"})")
            << 4.0 << 1.0 << 1.0;
        QTest::newRow("nothing estimated")
            << QStringLiteral(R"({"status":""})") << 0.0 << 0.0 << 0.0;
        // Cancelled is not done, so the effective count stays at the estimate of 2, although
        // nothing was ticked.
        QTest::newRow("no type reads as tomato")
            << QStringLiteral(R"({"estPomo":[2],"status":"cancelled"})") << 2.0 << 0.0 << 2.0;
    }
    void sums()
    {
        QFETCH(QString, json);
        const Todo todo = Todo::fromJson(QJsonDocument::fromJson(json.toUtf8()).object());
        QTEST(estimateSum(todo), "estimate");
        QTEST(realSum(todo), "real");
        QTEST(effectivePomoCount(todo), "effective");
    }

    void enumerationTexts()
    {
        // The status texts are checked in both directions, as a mismatch would change a status on
        // saving. Idle is stored as an empty text, so an empty status is a proper value.
        for (const auto& [status, text] : {std::pair{ActivityStatus::Idle, ""},
                                           {ActivityStatus::Ongoing, "ongoing"},
                                           {ActivityStatus::Delayed, "delayed"},
                                           {ActivityStatus::Suspended, "suspended"},
                                           {ActivityStatus::Cancelled, "cancelled"},
                                           {ActivityStatus::Done, "done"}}) {
            QCOMPARE(recordjson::statusText(status), QString::fromLatin1(text));
            // The reader returns an optional, which leaves room for texts that name no status.
            QCOMPARE(recordjson::readStatus(QString::fromLatin1(text)), std::optional(status));
        }
        QCOMPARE(recordjson::pomoTypeText(PomoType::Grape), QStringLiteral("🍇"));
        QCOMPARE(recordjson::readPomoType(QStringLiteral("🍒")), std::optional(PomoType::Cherry));
        QCOMPARE(recordjson::readClass(QStringLiteral("S")), std::optional(ActivityClass::S));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestRecords)
#include "TestRecords.moc"
