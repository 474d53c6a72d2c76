#include "DamagedFiles.h"
#include "TestMain.h"
#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"
#include "core/store/StoreRecovery.h"

#include <QTemporaryDir>
#include <functional>

using namespace hourbloom;

namespace {

// A store file with its log and copies, in a folder of its own.
struct Files
{
    QTemporaryDir dir;
    ManualClock clock{1'765'800'000'000};
    QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
    std::unique_ptr<damaged::FullDisk> fullDisk; // while the store opens

    QString log() const { return path + QStringLiteral("-wal"); }
    QString backups() const { return dir.filePath(QStringLiteral("backups")); }
    QString stamp() const
    {
        return QDateTime::fromMSecsSinceEpoch(clock.nowMs())
            .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    }
    // Where a log whose saves SQLite would drop is copied to.
    QString logCopy() const { return log() + QStringLiteral(".damaged-") + stamp(); }
    // Pages in the middle of the file, inside the values of the key table.
    void breakPages() const
    {
        const qint64 size = QFileInfo(path).size();
        damaged::overwrite(path, (size / 2) & ~qint64(4095), QByteArray(3 * 4096, '\xff'));
    }
    // A byte of the first frame's page: the frames after it still carry commits.
    void breakFirstFrame() const
    {
        damaged::overwrite(log(), damaged::logHeaderSize + 24 + 200, QByteArray(1, '\x5a'));
    }
    void writeVersion(const char* version) const
    {
        // As a newer build would leave it: its own tables, a rollback journal.
        QString error;
        auto db = SqliteDatabase::open(path, &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(db->exec("CREATE TABLE meta (name TEXT PRIMARY KEY, value TEXT NOT NULL);"
                         "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                         "INSERT INTO kv VALUES ('tag', '[]');"));
        auto insert = db->prepare("INSERT INTO meta VALUES ('schema_version', ?1)");
        const QByteArray text(version);
        insert->bind(1, text);
        QVERIFY(insert->run());
    }
};

using Injection = std::function<void(Files&)>;

void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(at));
    file.write(bytes);
}

} // namespace

Q_DECLARE_METATYPE(Injection)

class TestStoreRecovery final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFileThatIsNoDatabase()
    {
        QTemporaryDir dir;
        const ManualClock clock(1'765'800'000'000);
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
        file.close();
        QString error;
        QVERIFY(!KeyValueStore::open(path, clock, &error));
        QVERIFY2(recovery::looksDamaged(error), qPrintable(error));
        QVERIFY(!recovery::salvage(path, dir.filePath(QStringLiteral("saved.sqlite3")), clock));
        // Never written over: moved aside whole.
        const std::optional<QString> aside = recovery::moveAside(path, clock);
        QVERIFY(aside);
        QVERIFY(!QFile::exists(path));
        QFile kept(*aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray(8192, 'x'));
        QVERIFY(aside->startsWith(path + QStringLiteral(".damaged-")));
    }

    void whatStillReadsIsSaved()
    {
        QTemporaryDir dir;
        const ManualClock clock(1'765'800'000'000);
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        {
            QString error;
            auto store = KeyValueStore::open(path, clock, &error);
            QVERIFY(store);
            for (int i = 0; i < 60; ++i) {
                QVERIFY(store->set(QStringLiteral("key%1").arg(i, 2, 10, QLatin1Char('0')),
                                   QString(3000, QChar(u'a' + i % 26))));
            }
            QVERIFY(store->database().exec("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        // Pages in the middle of the file are lost, the rest is whole.
        const qint64 size = QFileInfo(path).size();
        overwrite(path, (size / 2) & ~qint64(4095), QByteArray(3 * 4096, '\xff'));
        const QString target = dir.filePath(QStringLiteral("saved.sqlite3"));
        const std::optional<int> saved = recovery::salvage(path, target, clock);
        QVERIFY(saved);
        QVERIFY(*saved > 0 && *saved < 60);
        QString error;
        auto store = KeyValueStore::open(target, clock, &error);
        QVERIFY2(store, qPrintable(error));
        QCOMPARE(store->read(QStringLiteral("key00")).text(), QString(3000, u'a'));
    }

    // Every way a store can be found damaged at start, with the fault put in
    // place before the program opens it: what it must keep is the file and
    // its log as they were, and a reason that says what happened.
    void openingADamagedStoreKeepsItsPromises_data()
    {
        QTest::addColumn<Injection>("inject");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("offersRecovery");
        QTest::addColumn<bool>("logCopied");

        const auto stored = [](Files& f) { damaged::writeStore(f.path, f.clock); };
        QTest::newRow("pages of the key table overwritten") << Injection([=](Files& f) {
            stored(f);
            f.breakPages();
        }) << false << QStringLiteral("damaged") << true << false;
        QTest::newRow("the root page of the kept texts zeroed") << Injection([=](Files& f) {
            stored(f);
            const qint64 root = damaged::rootPage(f.path, "kept_aside");
            QVERIFY(root > 1);
            damaged::overwrite(f.path, (root - 1) * damaged::pageSize, QByteArray(1, 0));
        }) << false << QStringLiteral("damaged") << true << false;
        QTest::newRow("emptied, with copies of it kept") << Injection([=](Files& f) {
            stored(f);
            QVERIFY(autobackup::backupNow(f.path, f.backups(), f.clock));
            damaged::truncate(f.path, 0);
        }) << false << QStringLiteral("empty") << true << false;
        QTest::newRow("emptied, its log left") << Injection([](Files& f) {
            damaged::writeStore(f.path, f.clock, 3);
            damaged::truncate(f.path, 0);
        }) << false << QStringLiteral("empty") << true
                                               << false;
        QTest::newRow("written by a newer version")
            << Injection([](Files& f) { f.writeVersion("2"); }) << false
            << QStringLiteral("newer version") << false << false;
        QTest::newRow("a version that is no whole number")
            << Injection([](Files& f) { f.writeVersion("2.0"); }) << false
            << QStringLiteral("\"2.0\"") << false << false;
        QTest::newRow("a version of no known kind")
            << Injection([](Files& f) { f.writeVersion("0"); }) << false << QStringLiteral("\"0\"")
            << false << false;
        QTest::newRow("a broken log frame before later commits") << Injection([](Files& f) {
            damaged::writeStore(f.path, f.clock, 3);
            f.breakFirstFrame();
        }) << true << QString() << false << true;
        QTest::newRow("a broken log frame, and no room for its copy") << Injection([](Files& f) {
            damaged::writeStore(f.path, f.clock, 3);
            f.breakFirstFrame();
            f.fullDisk = std::make_unique<damaged::FullDisk>();
        }) << false << QStringLiteral("log") << false << false;
        QTest::newRow("the log cut inside its last frame, as a killed writer leaves it")
            << Injection([](Files& f) {
                   damaged::writeStore(f.path, f.clock, 3);
                   damaged::truncate(f.log(), QFileInfo(f.log()).size() - 1000);
               })
            << true << QString() << false << false;
    }
    void openingADamagedStoreKeepsItsPromises()
    {
        QFETCH(Injection, inject);
        QFETCH(bool, opens);
        QFETCH(QString, told);
        Files f;
        inject(f);
        if (QTest::currentTestFailed()) {
            return;
        }
        const QByteArray file = damaged::hashOf(f.path);
        const QByteArray log = damaged::bytesOf(f.log());
        QString error;
        auto store = KeyValueStore::open(f.path, f.clock, &error);
        f.fullDisk.reset();
        QCOMPARE(bool(store), opens);
        if (!opens) {
            QVERIFY2(error.contains(told), qPrintable(error));
            QTEST(recovery::looksDamaged(error), "offersRecovery");
            // Untouched: not opened for writing, not checkpointed, no table added.
            QCOMPARE(damaged::hashOf(f.path), file);
            QCOMPARE(damaged::bytesOf(f.log()), log);
        }
        QFETCH(bool, logCopied);
        const QStringList copies = QDir(f.dir.path()).entryList({QStringLiteral("*.damaged-*")});
        QCOMPARE(copies.size(), logCopied ? 1 : 0);
        if (logCopied) {
            QCOMPARE(damaged::bytesOf(f.logCopy()), log);
            QCOMPARE(store->read(damaged::keyName(7)).text(), damaged::valueOf(7));
        }
    }

    // Saving what still reads never writes into the damaged file or its log:
    // both are copied and the copies read.
    void whatStillReadsIsSavedFromACopy()
    {
        Files f;
        damaged::writeStore(f.path, f.clock, 3);
        f.breakPages();
        const QByteArray file = damaged::hashOf(f.path);
        const QByteArray log = damaged::hashOf(f.log());
        QVERIFY(!log.isEmpty());
        const QString target = f.dir.filePath(QStringLiteral("saved.sqlite3"));
        const std::optional<int> saved = recovery::salvage(f.path, target, f.clock);
        QVERIFY(saved);
        QCOMPARE(damaged::hashOf(f.path), file);
        QCOMPARE(damaged::hashOf(f.log()), log);
        QString error;
        auto store = KeyValueStore::open(target, f.clock, &error);
        QVERIFY2(store, qPrintable(error));
        // Saves that had only reached the log are among what was saved.
        QCOMPARE(store->read(QStringLiteral("late2")).text(), QStringLiteral("[2]"));
        QCOMPARE(store->read(damaged::keyName(0)).text(), damaged::valueOf(0));
    }

    // A store that holds nothing never pushes a good copy out of the rotation.
    void anEmptyStoreRotatesNoCopyOut_data()
    {
        QTest::addColumn<bool>("zeroLength");
        QTest::newRow("a file of no bytes") << true;
        QTest::newRow("a database without keys") << false;
    }
    void anEmptyStoreRotatesNoCopyOut()
    {
        QFETCH(bool, zeroLength);
        Files f;
        damaged::writeStore(f.path, f.clock);
        for (int day = 0; day < autobackup::keptDaily; ++day) {
            QVERIFY(autobackup::dailyBackup(f.path, f.backups(), f.clock));
            f.clock.advanceMs(24 * 3600 * 1000);
        }
        const QStringList before = autobackup::copies(f.backups(), QStringLiteral("daily"));
        const QStringList weekly = autobackup::copies(f.backups(), QStringLiteral("weekly"));
        QCOMPARE(before.size(), autobackup::keptDaily);
        QVERIFY(QFile::remove(f.path));
        if (zeroLength) {
            QFile empty(f.path);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        } else {
            QString error;
            auto db = SqliteDatabase::open(f.path, &error);
            QVERIFY(db && db->exec("CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT)"));
        }
        f.clock.advanceMs(7 * 24 * 3600 * 1000);
        (void)autobackup::dailyBackup(f.path, f.backups(), f.clock);
        QCOMPARE(autobackup::copies(f.backups(), QStringLiteral("daily")), before);
        QCOMPARE(autobackup::copies(f.backups(), QStringLiteral("weekly")), weekly);
    }

    // A writer killed in the middle of a transaction in a rollback journal
    // leaves a hot journal that no read-only connection may roll back: that
    // is no damage, the start rolls it back and opens the store as it was.
    void aTransactionLeftToRollBackOpens()
    {
        Files f;
        damaged::writeStore(f.path, f.clock);
        const QString killed = f.dir.filePath(QStringLiteral("killed.sqlite3"));
        {
            QString error;
            auto db = SqliteDatabase::open(f.path, &error);
            QVERIFY2(db, qPrintable(error));
            // A cache of one page spills the change into the file while the
            // journal holds what was there.
            QVERIFY(db->exec("PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN; "
                             "UPDATE kv SET value = hex(randomblob(3000));"));
            QVERIFY(QFile::exists(f.path + QStringLiteral("-journal")));
            // The files as the kill leaves them: no process holds a lock on them.
            QVERIFY(QFile::copy(f.path, killed));
            QVERIFY(QFile::copy(f.path + QStringLiteral("-journal"),
                                killed + QStringLiteral("-journal")));
            QVERIFY(db->exec("ROLLBACK"));
        }
        QString error;
        {
            auto readOnly = SqliteDatabase::openReadOnly(killed, &error);
            QVERIFY(!readOnly || !readOnly->exec("SELECT count(*) FROM kv"));
        }
        auto store = KeyValueStore::open(killed, f.clock, &error);
        QVERIFY2(store, qPrintable(error));
        QCOMPARE(store->read(damaged::keyName(0)).text(), damaged::valueOf(0));
    }

    void theNewestAutomaticCopy()
    {
        QTemporaryDir dir;
        ManualClock clock(1'765'800'000'000);
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        const QString folder = dir.filePath(QStringLiteral("backups"));
        QVERIFY(!recovery::newestCopy(folder));
        QString error;
        auto store = KeyValueStore::open(path, clock, &error);
        QVERIFY(store && store->set(QStringLiteral("k"), QStringLiteral("1")));
        QVERIFY(autobackup::backupNow(path, folder, clock));
        clock.advanceMs(60'000);
        QString written;
        QVERIFY(autobackup::backupNow(path, folder, clock, &written));
        QCOMPARE(recovery::newestCopy(folder).value_or(QString()), written);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestStoreRecovery)
#include "TestStoreRecovery.moc"
