/*
 * Exercises the JSON layer over the key-value store, using a store from StoreFixture. Reads yield
 * the parsed value, or a fallback when the key is absent, empty or unreadable; unreadable text is
 * also copied into the store's kept-aside list. Saves go through saveJson and per-list wrappers,
 * each bound to its own key. Raw stored texts and key names are compared as well as loaded values,
 * so a wrong key or a changed format shows up.
 */
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

using namespace hourbloom;

class TestJsonStorage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadJson_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QJsonValue>("expected");
        QTest::addColumn<bool>("unreadable");
        const QJsonValue fallback(QStringLiteral("fallback"));
        QTest::newRow("missing") << false << QString() << fallback << false;
        // Empty text is treated like a missing key: the fallback comes back and nothing is kept
        // aside.
        QTest::newRow("empty text") << true << QString() << fallback << false;
        QTest::newRow("list") << true << QStringLiteral("[1,\"二\",null]")
                              << QJsonValue(QJsonArray{1, QStringLiteral("二"), QJsonValue::Null})
                              << false;
        QTest::newRow("bare number") << true << QStringLiteral(" 12 ") << QJsonValue(12) << false;
        QTest::newRow("bare text")
            << true << QStringLiteral("\"🍅\"") << QJsonValue(QStringLiteral("🍅")) << false;
        // A stored null is a value of its own, so the fallback must not replace it.
        QTest::newRow("null") << true << QStringLiteral("null") << QJsonValue(QJsonValue::Null)
                              << false;
        QTest::newRow("cut off") << true << QStringLiteral("[{\"id\":1},") << fallback << true;
        // A complete value followed by more text fails as a whole; the leading 1 is not returned.
        QTest::newRow("two values") << true << QStringLiteral("1, 2") << fallback << true;
        QTest::newRow("not JSON") << true << QStringLiteral("undefined") << fallback << true;
    }
    void loadJson()
    {
        QFETCH(bool, present);
        QFETCH(QString, stored);
        QFETCH(QJsonValue, expected);
        QFETCH(bool, unreadable);
        StoreFixture f;
        const QString key = QStringLiteral("someKey");
        if (present) {
            f.put(key, stored);
        }
        if (unreadable) {
            // Both messages must be announced before the load. QTest fails a row whose announced
            // message never arrives, so this also proves that the error and the keeping are
            // logged.
            QTest::ignoreMessage(QtCriticalMsg,
                                 QRegularExpression(QStringLiteral("^加载数据时出错: ")));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("kept in table kept_aside")));
        }
        // The qualified name is needed because the slot loadJson hides the free function inside
        // this class.
        QCOMPARE(hourbloom::loadJson(*f.store, key, QStringLiteral("fallback")), expected);
        // Reading never writes the key itself.
        QCOMPARE(storedText(*f.store, key),
                 present ? std::optional<QString>(stored) : std::nullopt);
        QCOMPARE(f.store->keptAside().size(), unreadable ? 1 : 0);
    }

    void savedTextsAreCompactJson_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole number") << QJsonValue(25) << QStringLiteral("25");
        // Clock ids are about 1.8e12, far below 2^53, so a double holds them exactly; the text
        // must show every digit and no exponent.
        QTest::newRow("clock id stays whole")
            << QJsonValue(double(1765800000123)) << QStringLiteral("1765800000123");
        QTest::newRow("fraction") << QJsonValue(1.25) << QStringLiteral("1.25");
        QTest::newRow("Chinese and emoji stay as they are")
            << QJsonValue(QJsonArray{QStringLiteral("写作 🍅")}) << QStringLiteral("[\"写作 🍅\"]");
        QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("id"), 1}})
                                << QStringLiteral("{\"id\":1}");
    }
    void savedTextsAreCompactJson()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        StoreFixture f;
        QVERIFY(saveJson(*f.store, QStringLiteral("k"), value).ok());
        // Compares the raw text first, since a round trip alone would also pass with extra spaces
        // or escaped characters.
        QCOMPARE(storedText(*f.store, QStringLiteral("k")), text);
        QCOMPARE(hourbloom::loadJson(*f.store, QStringLiteral("k"), {}), value);
    }

    void aFailedSaveReachesTheCaller()
    {
        StoreFixture f;
        f.refuseWrites();
        QVERIFY(!saveTags(*f.store, QJsonArray{}).ok());
    }

    void wrappersUseTheirKeys()
    {
        StoreFixture f;
        const QJsonArray list{QJsonObject{{QStringLiteral("id"), 3}}};
        QVERIFY(saveActivities(*f.store, list).ok());
        QVERIFY(saveTodos(*f.store, list).ok());
        QVERIFY(saveSchedules(*f.store, list).ok());
        QVERIFY(saveTasks(*f.store, list).ok());
        QVERIFY(saveWritingTemplates(*f.store, list).ok());
        QVERIFY(saveTags(*f.store, list).ok());
        QVERIFY(saveTimetableBlocks(*f.store, QStringLiteral("work"), list).ok());
        // Key names are part of the stored format: renaming one would orphan the data under it.
        // The list is in alphabetical order, not in the order of the saves above.
        QCOMPARE(storedKeys(*f.store),
                 (QStringList{QStringLiteral("activitySheet"),
                              QStringLiteral("myScheduleBlocks_work"), QStringLiteral("tag"),
                              QStringLiteral("taskTrack"), QStringLiteral("todaySchedule"),
                              QStringLiteral("todayTodo"), QStringLiteral("writingTemplate")}));
        QCOMPARE(loadActivities(*f.store), list);
        QCOMPARE(loadTodos(*f.store), list);
        QCOMPARE(loadSchedules(*f.store), list);
        QCOMPARE(loadTasks(*f.store), list);
        QCOMPARE(loadWritingTemplates(*f.store), list);
        QCOMPARE(loadTags(*f.store), list);
        // The null fallback would show if the work key were not found; the entertainment key was
        // not written, so there the fallback itself is expected.
        QCOMPARE(loadTimetableBlocks(*f.store, QStringLiteral("work"), QJsonValue::Null), list);
        QCOMPARE(loadTimetableBlocks(*f.store, QStringLiteral("entertainment"), QJsonArray{}),
                 QJsonArray{});
        QVERIFY(removeTimetableBlocks(*f.store, QStringLiteral("work")).ok());
        // Removal deletes the key; storing an empty list would give "[]" here instead of nothing.
        QCOMPARE(storedText(*f.store, QStringLiteral("myScheduleBlocks_work")), std::nullopt);
    }

    void nextIds_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("expected");
        // The next id is the highest plus one, 7 + 1 = 8, whatever the order; counting entries
        // would give 4, and going by the last entry 3.
        QTest::newRow("ids 1, 2 and 7")
            << true << QStringLiteral("[{\"id\":1},{\"id\":7},{\"id\":2}]") << qint64(8);
        QTest::newRow("empty list") << true << QStringLiteral("[]") << qint64(1);
        QTest::newRow("missing list") << false << QString() << qint64(1);
        // The text "9" does not count as an id, so the highest is 4 and the next 5, not 10.
        QTest::newRow("entries without a numeric id are passed over")
            << true << QStringLiteral("[{\"id\":\"9\"},{\"name\":\"x\"},{\"id\":4}]") << qint64(5);
    }
    void nextIds()
    {
        QFETCH(bool, present);
        QFETCH(QString, stored);
        QFETCH(qint64, expected);
        StoreFixture f;
        if (present) {
            f.put(StorageKeys::TAG, stored);
            f.put(StorageKeys::WRITING_TEMPLATE, stored);
        }
        QCOMPARE(nextTagId(*f.store), expected);
        QCOMPARE(nextWritingTemplateId(*f.store), expected);
    }

    // Broken or wrongly shaped text under a list key must survive the owner's next save.
    void unreadableListsAreKeptBeforeTheNextSave_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("broken text") << QStringLiteral("[{\"activityTitle\":\"未完");
        // This parses as JSON, yet a list loader cannot use it, so it takes the same path as
        // broken text.
        QTest::newRow("an object where a list belongs")
            << QStringLiteral("{\"activityTitle\":\"x\"}");
    }
    void unreadableListsAreKeptBeforeTheNextSave()
    {
        QFETCH(QString, stored);
        StoreFixture f;
        f.put(StorageKeys::ACTIVITY, stored);
        // The load is what logs and keeps the text; by the time the save replaces the key, the
        // copy already exists.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^加载数据时出错: ")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("kept in table kept_aside")));
        QCOMPARE(loadActivities(*f.store), QJsonArray{});
        QVERIFY(saveActivities(*f.store, QJsonArray{QJsonObject{{QStringLiteral("id"), 1}}}).ok());
        const QList<KeptAsideEntry> kept = f.store->keptAside();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].key, StorageKeys::ACTIVITY);
        QCOMPARE(kept[0].text, stored);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestJsonStorage)
#include "TestJsonStorage.moc"
