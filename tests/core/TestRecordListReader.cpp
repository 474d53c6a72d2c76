/*
 * Checks the direct record reader against the slower general way, which parses the text with Qt
 * and then reads each object. Both get the same text, and their records must agree in content and
 * order. The direct reader may decline a text by returning nothing; each case states whether it
 * should. Texts come from the stored fixtures and from the shared rows in record_texts.
 */
#include "RecordTexts.h"
#include "TestMain.h"
#include "core/records/Activity.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"
#include "core/store/JsonStorage.h"
#include "core/store/RecordListReader.h"

#include <QFile>
#include <QJsonDocument>

using namespace hourbloom;

namespace {

// The general way: Qt's parser, then each object read by the record.
template <typename Record> std::optional<QList<Record>> generalRead(const QByteArray& text)
{
    const std::optional<QJsonArray> array = json::parseList(text);
    if (!array) {
        return std::nullopt;
    }
    QList<Record> records;
    for (const QJsonValue& value : *array) {
        // Entries that are not objects are skipped, so the result can be shorter than the array.
        if (value.isObject()) {
            records.append(Record::fromJson(value.toObject()));
        }
    }
    return records;
}

// Whatever the direct reader gives must be exactly what the general way gives,
// and it must never take a text the general way refuses.
template <typename Record> void expectSameAsGeneral(const QByteArray& text, bool expectDirect)
{
    const std::optional<QList<Record>> general = generalRead<Record>(text);
    const std::optional<QList<Record>> direct = readRecordList<Record>(text);
    if (!general) {
        // A failed check returns from this helper alone; the calling test goes on with its next
        // line.
        QVERIFY2(!direct, "the direct reader took a text the parser refuses");
        return;
    }
    // Declining is a valid answer, but an unexpected one would hide that the fast path is no
    // longer used.
    QCOMPARE(direct.has_value(), expectDirect);
    if (!direct) {
        return;
    }
    QCOMPARE(direct->size(), general->size());
    for (qsizetype i = 0; i < direct->size(); ++i) {
        QCOMPARE(direct->at(i).toJson(), general->at(i).toJson());
        // Matching JSON is not taken as enough: the records must also be equal by their own
        // comparison.
        QVERIFY2(direct->at(i) == general->at(i), qPrintable(QStringLiteral("record %1").arg(i)));
    }
}

QByteArray fixtureList(const char* name)
{
    QFile file(QFINDTESTDATA("fixtures/records.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonArray list =
        QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String(name)).toArray();
    // Written out again by Qt, so the reader gets a text without blanks and with sorted keys, not
    // the file's own layout. A name the file does not hold gives "[]".
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

} // namespace

class TestRecordListReader final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theStoredListsReadAlike()
    {
        expectSameAsGeneral<Activity>(fixtureList("activitySheet"), true);
        expectSameAsGeneral<Todo>(fixtureList("todayTodo"), true);
        expectSameAsGeneral<Schedule>(fixtureList("todaySchedule"), true);
    }

    void todosReadAlike_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("direct"); // read without the general parser
        for (const record_texts::Row& row : record_texts::todoRows()) {
            QTest::newRow(row.name) << row.text << row.direct;
        }
    }
    void todosReadAlike()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, direct);
        // Some rows hold values that the records warn about. The rules are set back after the
        // helper returns, which it also does when a comparison fails.
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.records.warning=false"));
        expectSameAsGeneral<Todo>(text, direct);
        QLoggingCategory::setFilterRules(QString());
    }

    void schedulesAndActivitiesReadAlike()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.records.warning=false"));
        expectSameAsGeneral<Schedule>(record_texts::scheduleList(), true);
        expectSameAsGeneral<Activity>(record_texts::activityList(), true);
        QLoggingCategory::setFilterRules(QString());
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestRecordListReader)
#include "TestRecordListReader.moc"
