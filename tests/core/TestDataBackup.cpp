/*
 * Checks that data survives being exported from one store and imported into another, and that an
 * export or import that fails leaves what was there untouched. The tests work on stores made by
 * StoreFixture in its own folder, with the exported file and the backups folder placed beside the
 * data. An import first validates the file, then keeps what the store holds, then writes the new
 * texts; the tests look at the returned outcome, the stored texts and the folder listing. Import
 * times come from the fixture's clock, which a test must advance itself when imports are to have
 * different moments.
 */
#include "StoreFaults.h"
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/store/AutoBackup.h"
#include "core/store/DataBackup.h"

#include <QJsonDocument>

using namespace hourbloom;

namespace {

// Gives an empty object when the file cannot be opened or holds no JSON object. A lookup in it
// then yields an empty text, so the comparison in the calling test fails instead of the helper.
QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Replaces whatever the file held. QVERIFY returns from this helper only: after a failed open the
// test is marked as failed but its remaining lines still run. The bytes are flushed when the file
// object goes out of scope, so callers may read the file right away.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both come back as empty bytes, so compare against text that is
// not empty to prove that a file exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
        // The file lies in the source's folder, so the source fixture has to live until the import
        // has read it.
        const QString file = source.dir.filePath(QStringLiteral("backup.json"));
        QVERIFY(backup::exportData(*source.store, file).ok());

        StoreFixture target;
        target.put(QStringLiteral("globalPomoCount"), QStringLiteral("7"));
        target.put(QStringLiteral("onlyHere"), QStringLiteral("1"));
        const QString backups = target.dir.filePath(QStringLiteral("backups"));
        const backup::ImportOutcome outcome =
            backup::importData(*target.store, file, backups, target.clock);
        QVERIFY2(outcome.result.ok(), qPrintable(outcome.result.error));
        // Counts the keys in the file: the four put into the source. The target's own key, which
        // the file does not name, is not among them.
        QCOMPARE(outcome.keyCount, 4);
        for (const QString& key : storedKeys(*source.store)) {
            QCOMPARE(storedText(*target.store, key), storedText(*source.store, key));
        }
        // An import merges. It overwrites the keys named in the file and leaves the others, so the
        // target ends up with five keys.
        QCOMPARE(storedText(*target.store, QStringLiteral("onlyHere")), QStringLiteral("1"));

        // What was there before is kept beside the data.
        QVERIFY(outcome.previousContentsPath.startsWith(backups));
        const QJsonObject before = readObject(outcome.previousContentsPath);
        // The copy must be taken before the first write: it shows 7, while the store already holds
        // the imported 42.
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
        // Five rounds more than are kept, so the older copies have to be removed along the way.
        for (int i = 0; i < backup::keptImportCopies + 5; ++i) {
            const backup::ImportOutcome outcome =
                backup::importData(*f.store, file, backups, f.clock);
            QVERIFY(outcome.result.ok());
            newest = outcome.previousContentsPath;
            // Gives the next import a later moment, so that newest has a clear meaning when old
            // copies are dropped.
            f.clock.advanceMs(1000);
        }
        const QStringList kept =
            QDir(backups).entryList({QStringLiteral("before-import-*.json")}, QDir::Files);
        QCOMPARE(kept.size(), backup::keptImportCopies);
        // An import leaves two kinds of copy, the JSON file counted above and the one listed as
        // \"import\". Each kind is trimmed to the limit by itself.
        QCOMPARE(autobackup::copies(backups, QStringLiteral("import")).size(),
                 backup::keptImportCopies);
        // A trim that dropped the newest copies would still give the right count, so the last one
        // is looked for by name.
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
        // The first entry is valid and differs from the stored text. An import that wrote while
        // still checking would already have replaced \"tag\" with an empty list before it met the
        // number.
        QTest::newRow("a value that is not a text")
            << QByteArray("{\"tag\": \"[]\", \"globalPomoCount\": 3}")
            << QStringLiteral("\"globalPomoCount\" is not a text");
        // Empty content stands for a file that is not there: the test then skips writing it.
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
        // The keys are compared as well as the text, so an added key is noticed too.
        QCOMPARE(storedKeys(*f.store), QStringList{QStringLiteral("tag")});
        QCOMPARE(storedText(*f.store, QStringLiteral("tag")), QStringLiteral("[{\"id\":1}]"));
    }

    void exportToAnUnwritablePlaceFails()
    {
        StoreFixture f;
        // The two folders do not exist, and the export is expected to report that rather than
        // create them.
        const StoreResult result =
            backup::exportData(*f.store, f.dir.filePath(QStringLiteral("missing/folder/x.json")));
        QVERIFY(!result.ok());
    }

    // The disk fills while an export is written: it fails with the reason, and
    // the export of the same name made before stays as it was.
    void aFailedExportKeepsThePreviousOne()
    {
        StoreFixture f;
        // 200,000 characters cannot fit under the 65,536 bytes allowed below, so the write breaks
        // off partway and not at the opening of the file.
        f.put(QStringLiteral("activitySheet"), QString(200'000, u'x'));
        const QString file = f.dir.filePath(QStringLiteral("backup.json"));
        writeFile(file, R"({"activitySheet":"[]"})");
        StoreResult result;
        {
            // The limit belongs to this inner block. It has to be gone before the checks and
            // before the fixture cleans up, as it would hit their writes too.
            const FileSizeLimit full(64 * 1024);
            result = backup::exportData(*f.store, file);
        }
        QVERIFY(!result);
        QVERIFY2(result.error.contains(QStringLiteral("cannot write")), qPrintable(result.error));
        QCOMPARE(contents(file), QByteArray(R"({"activitySheet":"[]"})"));
        // Hidden files are listed too, so a half-written temporary file whose name begins with
        // \"backup\" would show up here.
        QCOMPARE(
            QDir(f.dir.path()).entryList({QStringLiteral("backup*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("backup.json")});
    }

    // An import that is refused, for its file or for a copy that cannot be
    // made, writes no copy and removes none of the older ones.
    void aRefusedImportLeavesTheCopiesAlone_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("not an export") << QByteArray("{\"tag\": 3}") << false;
        QTest::newRow("the disk full") << QByteArray(R"({"tag":"[]"})") << true;
    }
    void aRefusedImportLeavesTheCopiesAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fullDisk);
        StoreFixture f;
        // The copy kept as plain JSON must hold this whole text, which is too long for the 65,536
        // bytes of the full disk row. In the other row the size plays no part, as the file itself
        // is refused.
        f.put(QStringLiteral("tag"), QString(200'000, u'x'));
        const QString backups = f.dir.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(backups));
        // Fourteen days of three kinds make 42 old files, so that a trim run by mistake has
        // something to remove.
        for (int day = 1; day <= 14; ++day) {
            for (const char* kind : {"daily-2026-12-%1T09-00-00.sqlite3.gz",
                                     "import-2026-12-%1T09-00-00-000.sqlite3.gz",
                                     "before-import-202612%1-090000-000.json"}) {
                // The day is padded to two digits: day 3 gives
                // daily-2026-12-03T09-00-00.sqlite3.gz, a name that sorts by date.
                writeFile(QDir(backups).filePath(
                              QString::fromLatin1(kind).arg(day, 2, 10, QLatin1Char('0'))),
                          "old");
            }
        }
        const QStringList before = QDir(backups).entryList(QDir::Files | QDir::Hidden);
        const QString file = f.dir.filePath(QStringLiteral("import.json"));
        writeFile(file, content);
        // Several attempts at different moments, because a leftover or a removal for each refused
        // import would add up.
        for (int attempt = 0; attempt < 8; ++attempt) {
            // Optional, so that one loop serves both rows. The limit is made anew in each round
            // and ends with it, before the folder is listed.
            std::optional<FileSizeLimit> full;
            if (fullDisk) {
                full.emplace(64 * 1024);
            }
            const backup::ImportOutcome outcome =
                backup::importData(*f.store, file, backups, f.clock);
            QVERIFY(!outcome.result);
            f.clock.advanceMs(1000);
        }
        // Both listings are sorted by name, so equal lists mean that no file was added, removed or
        // left half-written.
        QCOMPARE(QDir(backups).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(storedText(*f.store, QStringLiteral("tag")), QString(200'000, u'x'));
    }

    // Imports in the same moment each keep their own copies; those copies
    // are not the day's automatic one.
    void importsInTheSameMomentKeepTheirOwnCopies()
    {
        StoreFixture f;
        const QString backups = f.dir.filePath(QStringLiteral("backups"));
        QStringList kept;
        // The clock is not advanced between the rounds, so a name built from the time alone would
        // be the same three times.
        for (const char* count : {"1", "2", "3"}) {
            f.put(QStringLiteral("globalPomoCount"), QString::fromLatin1(count));
            const QString file = f.dir.filePath(QStringLiteral("import.json"));
            writeFile(file, R"({"tag":"[]"})");
            const backup::ImportOutcome outcome =
                backup::importData(*f.store, file, backups, f.clock);
            QVERIFY2(outcome.result.ok(), qPrintable(outcome.result.error));
            kept.append(outcome.previousContentsPath);
        }
        QCOMPARE(QSet<QString>(kept.begin(), kept.end()).size(), 3);
        // The imported file holds only \"tag\", so the count put before an import is still what
        // its copy shows: 1 for the first and 3 for the third.
        QCOMPARE(readObject(kept[0]).value(QStringLiteral("globalPomoCount")).toString(),
                 QStringLiteral("1"));
        QCOMPARE(readObject(kept[2]).value(QStringLiteral("globalPomoCount")).toString(),
                 QStringLiteral("3"));
        QCOMPARE(autobackup::copies(backups, QStringLiteral("import")).size(), 3);
        QVERIFY(autobackup::copies(backups, QStringLiteral("daily")).isEmpty());
        // Runs after three imports at the same clock time. If their copies counted as the day's
        // backup, there would be none left to make and the daily list would stay empty.
        QVERIFY(autobackup::dailyBackup(f.path(), backups, f.clock));
        QCOMPARE(autobackup::copies(backups, QStringLiteral("daily")).size(), 1);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestDataBackup)
#include "TestDataBackup.moc"
