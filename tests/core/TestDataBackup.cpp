#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/store/DataBackup.h"

#include <QJsonDocument>

using namespace hourbloom;

namespace {

QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestDataBackup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exportThenImportRestoresEveryKey()
    {
        StoreFixture source;
        source.put(QStringLiteral("globalSettings"), QStringLiteral("{\"leftWidth\":120}"));
        source.put(QStringLiteral("activitySheet"),
                   QStringLiteral("[{\"activityTitle\":\"读书 📚\"}]"));
        source.put(QStringLiteral("globalPomoCount"), QStringLiteral("42"));
        // Even an unreadable text travels unchanged: a backup loses nothing.
        source.put(QStringLiteral("tag"), QStringLiteral("[{broken"));
        const QString file = source.dir.filePath(QStringLiteral("backup.json"));
        QVERIFY(backup::exportData(*source.store, file).ok());

        StoreFixture target;
        target.put(QStringLiteral("globalPomoCount"), QStringLiteral("7"));
        target.put(QStringLiteral("onlyHere"), QStringLiteral("1"));
        const QString backups = target.dir.filePath(QStringLiteral("backups"));
        const backup::ImportOutcome outcome =
            backup::importData(*target.store, file, backups, target.clock);
        QVERIFY2(outcome.result.ok(), qPrintable(outcome.result.error));
        QCOMPARE(outcome.keyCount, 4);
        for (const QString& key : storedKeys(*source.store)) {
            QCOMPARE(storedText(*target.store, key), storedText(*source.store, key));
        }
        QCOMPARE(storedText(*target.store, QStringLiteral("onlyHere")), QStringLiteral("1"));

        // What was there before is kept beside the data.
        QVERIFY(outcome.previousContentsPath.startsWith(backups));
        const QJsonObject before = readObject(outcome.previousContentsPath);
        QCOMPARE(before.value(QStringLiteral("globalPomoCount")).toString(), QStringLiteral("7"));
        QCOMPARE(before.value(QStringLiteral("onlyHere")).toString(), QStringLiteral("1"));
    }

    // Imports one after another keep only the newest copies of what was there.
    void copiesBeforeImportsAreRotated()
    {
        StoreFixture f;
        const QString file = f.dir.filePath(QStringLiteral("backup.json"));
        writeFile(file, R"({"globalPomoCount":"1"})");
        const QString backups = f.dir.filePath(QStringLiteral("backups"));
        QString newest;
        for (int i = 0; i < backup::keptImportCopies + 5; ++i) {
            const backup::ImportOutcome outcome =
                backup::importData(*f.store, file, backups, f.clock);
            QVERIFY(outcome.result.ok());
            newest = outcome.previousContentsPath;
            f.clock.advanceMs(1000);
        }
        const QStringList kept = QDir(backups).entryList(QDir::Files);
        QCOMPARE(kept.size(), backup::keptImportCopies);
        QVERIFY(kept.contains(QFileInfo(newest).fileName()));
    }

    void filesThatAreNotExportsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not JSON") << QByteArray("{\"tag\": \"[]\"")
                                  << QStringLiteral("not valid JSON");
        QTest::newRow("a list") << QByteArray("[\"tag\"]")
                                << QStringLiteral("not a Hourbloom export");
        QTest::newRow("a value that is not a text")
            << QByteArray("{\"tag\": \"[]\", \"globalPomoCount\": 3}")
            << QStringLiteral("\"globalPomoCount\" is not a text");
        QTest::newRow("no file") << QByteArray() << QStringLiteral("cannot read");
    }
    void filesThatAreNotExportsChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        StoreFixture f;
        f.put(QStringLiteral("tag"), QStringLiteral("[{\"id\":1}]"));
        const QString file = f.dir.filePath(QStringLiteral("import.json"));
        if (!content.isEmpty()) {
            writeFile(file, content);
        }
        const QString backups = f.dir.filePath(QStringLiteral("backups"));
        const backup::ImportOutcome outcome = backup::importData(*f.store, file, backups, f.clock);
        QVERIFY(!outcome.result.ok());
        QVERIFY2(outcome.result.error.contains(reason), qPrintable(outcome.result.error));
        QCOMPARE(storedKeys(*f.store), QStringList{QStringLiteral("tag")});
        QCOMPARE(storedText(*f.store, QStringLiteral("tag")), QStringLiteral("[{\"id\":1}]"));
    }

    void exportToAnUnwritablePlaceFails()
    {
        StoreFixture f;
        const StoreResult result =
            backup::exportData(*f.store, f.dir.filePath(QStringLiteral("missing/folder/x.json")));
        QVERIFY(!result.ok());
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestDataBackup)
#include "TestDataBackup.moc"
