#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/store/JsonStorage.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"

#include <QSignalSpy>

using namespace hourbloom;

namespace {

QJsonObject storedSettings(KeyValueStore& store)
{
    const auto text = storedText(store, StorageKeys::GLOBAL_SETTINGS);
    return text ? json::parse(*text)->toObject() : QJsonObject();
}

QJsonObject defaultsWith(const QString& key, const QJsonValue& value)
{
    QJsonObject record = Settings::defaults();
    record.insert(key, value);
    return record;
}

QJsonObject defaultsWithout(const QString& key)
{
    QJsonObject record = Settings::defaults();
    record.remove(key);
    return record;
}

QString text(const QJsonObject& object)
{
    return json::stringify(object);
}

const QStringList workDuration{QStringLiteral("durations"), QStringLiteral("workDuration")};

} // namespace

class TestSettingsStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartWritesTheDefaults()
    {
        StoreFixture f;
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), Settings::defaults());
        QCOMPARE(storedSettings(*f.store), Settings::defaults());
        const Settings s = settings.settings();
        QCOMPARE(s.workDuration(), std::optional<double>(25));
        QCOMPARE(s.breakDuration(), std::optional<double>(5));
        QCOMPARE(s.barLength(), QStringLiteral("var(--bar-length)"));
        QCOMPARE(s.whiteNoiseSoundTrack(), QStringLiteral("work_tick"));
        QCOMPARE(s.kanbanSetting().size(), 1);
        QCOMPARE(s.rightWidth(), 300.0);
    }

    void storedRecordsAreCompleted_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QJsonObject>("expected");

        QJsonObject older = defaultsWithout(QStringLiteral("checkForUpdate"));
        older.insert(QStringLiteral("leftWidth"), 240);
        QJsonObject olderCompleted = older;
        olderCompleted.insert(QStringLiteral("checkForUpdate"), true);
        QTest::newRow("a build without checkForUpdate") << text(older) << olderCompleted;

        // One level deep only: a stored durations object replaces the default whole.
        QJsonObject gap = defaultsWithout(QStringLiteral("showTask"));
        gap.insert(QStringLiteral("durations"), QJsonObject{{QStringLiteral("workDuration"), 40}});
        QJsonObject gapCompleted = gap;
        gapCompleted.insert(QStringLiteral("showTask"), true);
        QTest::newRow("durations without breakDuration keep the gap") << text(gap) << gapCompleted;

        const QJsonObject extra = defaultsWith(QStringLiteral("fromANewerBuild"), QJsonArray{1, 2});
        QTest::newRow("complete records are used as stored") << text(extra) << extra;

        const QJsonObject nulled = defaultsWith(QStringLiteral("style"), QJsonValue::Null);
        QTest::newRow("null counts as present") << text(nulled) << nulled;

        QTest::newRow("empty text") << QString() << Settings::defaults();
        QTest::newRow("empty object") << QStringLiteral("{}") << Settings::defaults();
    }
    void storedRecordsAreCompleted()
    {
        QFETCH(QString, stored);
        QFETCH(QJsonObject, expected);
        StoreFixture f;
        f.put(StorageKeys::GLOBAL_SETTINGS, stored);
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), expected);
        QCOMPARE(storedSettings(*f.store), expected);
        QVERIFY(f.store->keptAside().isEmpty());
    }

    void unreadableSettingsAreKeptAsideAndNeverLost_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("broken text") << QStringLiteral("{\"durations\":{\"workDuration\":3");
        QTest::newRow("a list") << QStringLiteral("[1,2]");
        QTest::newRow("a number") << QStringLiteral("7");
    }
    void unreadableSettingsAreKeptAsideAndNeverLost()
    {
        QFETCH(QString, stored);
        StoreFixture f;
        f.put(StorageKeys::GLOBAL_SETTINGS, stored);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("kept in table kept_aside")));
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Error loading from storage - Key: globalSettings, Error: .+")));
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), Settings::defaults());
        // Nothing is written at load...
        QCOMPARE(storedText(*f.store, StorageKeys::GLOBAL_SETTINGS), stored);
        // ...and the first change replaces the text only after it was kept.
        settings.setValue(workDuration, 30);
        QCOMPARE(storedSettings(*f.store).value(QStringLiteral("durations")).toObject(),
                 (QJsonObject{{QStringLiteral("workDuration"), 30},
                              {QStringLiteral("breakDuration"), 5}}));
        const QList<KeptAsideEntry> kept = f.store->keptAside();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].key, StorageKeys::GLOBAL_SETTINGS);
        QCOMPARE(kept[0].text, stored);
    }

    void everyChangeIsSavedAtOnce()
    {
        StoreFixture f;
        SettingsStore settings(*f.store);
        QSignalSpy changed(&settings, &SettingsStore::changed);

        settings.setValue(workDuration, 50);
        QCOMPARE(
            storedSettings(*f.store)[QStringLiteral("durations")][QStringLiteral("workDuration")],
            QJsonValue(50));
        settings.setValue({QStringLiteral("activityRank"), QStringLiteral("1765800000000")}, 2);
        QCOMPARE(storedSettings(*f.store)[QStringLiteral("activityRank")].toObject().size(), 1);
        settings.setValue({QStringLiteral("showTask")}, false);
        QCOMPARE(storedSettings(*f.store)[QStringLiteral("showTask")], QJsonValue(false));
        QCOMPARE(changed.size(), 3);

        settings.setValue({QStringLiteral("showTask")}, false); // no change, no write
        QCOMPARE(changed.size(), 3);

        // An emptied field is stored as null and read as no number.
        settings.setValue(workDuration, QJsonValue::Null);
        QCOMPARE(
            storedSettings(*f.store)[QStringLiteral("durations")][QStringLiteral("workDuration")],
            QJsonValue(QJsonValue::Null));
        QCOMPARE(settings.settings().workDuration(), std::nullopt);

        // A reopened store sees what was saved.
        SettingsStore again(*f.store);
        QCOMPARE(again.record(), settings.record());
    }

    void resets()
    {
        StoreFixture f;
        SettingsStore settings(*f.store);
        settings.setValue(workDuration, 45);
        settings.setValue({QStringLiteral("durations"), QStringLiteral("breakDuration")}, 15);
        settings.setValue({QStringLiteral("style"), QStringLiteral("barLength")},
                          QStringLiteral("200px"));
        settings.setValue({QStringLiteral("leftWidth")}, 180);

        settings.resetDurations();
        QCOMPARE(settings.settings().workDuration(), std::optional<double>(25));
        QCOMPARE(settings.settings().breakDuration(), std::optional<double>(5));
        QCOMPARE(settings.settings().barLength(), QStringLiteral("200px"));
        QCOMPARE(storedSettings(*f.store)[QStringLiteral("durations")],
                 QJsonValue(Settings::defaultDurations()));

        settings.resetStyle();
        QCOMPARE(storedSettings(*f.store)[QStringLiteral("style")],
                 QJsonValue(Settings::defaultStyle()));
        QCOMPARE(settings.settings().leftWidth(), 180.0);

        settings.resetSettings();
        QCOMPARE(storedSettings(*f.store), Settings::defaults());
    }

    void aFailedSaveKeepsTheChangeInMemory()
    {
        StoreFixture f;
        SettingsStore settings(*f.store);
        f.refuseWrites();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(
                                                "^Failed to save to localStorage: .+")));
        settings.setValue(workDuration, 35);
        QCOMPARE(settings.settings().workDuration(), std::optional<double>(35));
        QCOMPARE(storedSettings(*f.store), Settings::defaults());
    }

    // If the write-back at load fails, the stored record is still what is used,
    // so the next change cannot replace the user's settings with defaults.
    void aFailedWriteBackKeepsWhatWasRead()
    {
        StoreFixture f;
        const QJsonObject mine = defaultsWith(QStringLiteral("leftWidth"), 222);
        // One member missing, so the completed record has to be written back.
        QJsonObject incomplete = mine;
        incomplete.remove(QStringLiteral("miniModeRefactor"));
        f.put(StorageKeys::GLOBAL_SETTINGS, text(incomplete));
        f.refuseWrites();
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Error loading from storage - Key: globalSettings, Error: .+")));
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), mine);
    }

    void aCompleteRecordIsNotWrittenAgain()
    {
        StoreFixture f;
        // As another version may have written it: same members, other order and spacing.
        const QString stored = QStringLiteral(" ") + text(Settings::defaults());
        f.put(StorageKeys::GLOBAL_SETTINGS, stored);
        SettingsStore settings(*f.store);
        QCOMPARE(settings.record(), Settings::defaults());
        QCOMPARE(storedText(*f.store, StorageKeys::GLOBAL_SETTINGS), stored);
    }

    void typedReadsTolerateWrongTypes()
    {
        QJsonObject odd = Settings::defaults();
        odd.insert(QStringLiteral("durations"),
                   QJsonObject{{QStringLiteral("workDuration"), QStringLiteral("25")}});
        odd.insert(QStringLiteral("showToday"), QStringLiteral("yes"));
        odd.insert(QStringLiteral("miniModeRefactor"), 0);
        const Settings s(odd);
        QCOMPARE(s.workDuration(), std::nullopt);
        QCOMPARE(s.breakDuration(), std::nullopt);
        QCOMPARE(s.showToday(), true);
        QCOMPARE(s.miniModeRefactor(), 1.0);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestSettingsStore)
#include "TestSettingsStore.moc"
