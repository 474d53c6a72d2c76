#include "FaultyDisk.h"
#include "StoreFaults.h"
#include "TestMain.h"
#include "core/activities/NewActivities.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/store/AutoBackup.h"
#include "core/store/DataBackup.h"
#include "core/store/StorageKeys.h"
#include "core/store/StoreHealth.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>

using namespace hourbloom;

namespace {

// The steps of the store's work where something can fail.
enum class Step
{
    Read,       // the home page reads its lists
    CopyAside,  // an unreadable list is copied into the kept-aside table
    Write,      // an action writes its lists
    Commit,     // the action's transaction commits
    DailyCopy,  // the day's automatic copy of the store
    ImportCopy, // the copies made before an import
    Export,     // an export to a file
};

// How the fault is brought about.
enum class Fault
{
    Interrupted, // SQLite's progress handler stops every statement
    ReadError,   // the disk answers reads with an I/O error (a VFS shim)
    Damaged,     // a page of the table is zeroed
    FullDisk,    // the disk has no room left (a VFS shim)
    PageLimit,   // the file may not grow (max_page_count)
    FileLimit,   // the process may not write past a size (RLIMIT_FSIZE)
};

const QString plan = QStringLiteral(R"([{"id":1765800000000,"class":"T","title":"读书"}])");
const QString broken = QStringLiteral(R"([{"id":1,"title":"PRECIOUS")");

// Every file under `folder` with a hash of its bytes.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            files.insert(it.filePath(),
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
    }
    return files;
}

// Every key with its text, read through a connection of its own.
QList<QPair<QString, QByteArray>> storedData(const QString& path)
{
    const ManualClock clock(0);
    QString error;
    auto store = KeyValueStore::open(path, clock, &error, KeyValueStore::Access::ReadOnly);
    if (!store) {
        qFatal("cannot open %s: %s", qPrintable(path), qPrintable(error));
    }
    return store->readAll().value_or(QList<QPair<QString, QByteArray>>{});
}

QByteArray storedValue(const QString& path, const QString& key)
{
    for (const auto& [stored, text] : storedData(path)) {
        if (stored == key) {
            return text;
        }
    }
    return {};
}

void setPageLimitToUsed(KeyValueStore& store)
{
    auto pages = store.database().prepare("PRAGMA page_count");
    QVERIFY(pages && pages->step());
    const QByteArray limit = "PRAGMA max_page_count = " + QByteArray::number(pages->columnInt(0));
    pages.reset();
    QVERIFY(store.database().exec(limit.constData()));
}

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Fault)

// Each failure path of the store, with the fault injected at that step, and
// the promises that must hold after it: nothing stored is overwritten, the
// user is told, and what could not be read (or an older copy) is kept.
class TestFaultInjection final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false")); }
    void cleanup()
    {
        QLoggingCategory::setFilterRules(QString());
        FaultyDisk::instance().heal();
    }

    void promisesHoldAfterEachFault_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<Fault>("fault");
        QTest::newRow("read, interrupted") << Step::Read << Fault::Interrupted;
        QTest::newRow("read, disk error") << Step::Read << Fault::ReadError;
        QTest::newRow("copy aside, damaged table") << Step::CopyAside << Fault::Damaged;
        QTest::newRow("copy aside, full disk") << Step::CopyAside << Fault::FullDisk;
        QTest::newRow("write, file may not grow") << Step::Write << Fault::PageLimit;
        QTest::newRow("commit, full disk") << Step::Commit << Fault::FullDisk;
        QTest::newRow("daily copy, full disk") << Step::DailyCopy << Fault::FullDisk;
        QTest::newRow("daily copy, file size limit") << Step::DailyCopy << Fault::FileLimit;
        QTest::newRow("copy before import, file size limit")
            << Step::ImportCopy << Fault::FileLimit;
        QTest::newRow("copy before import, full disk") << Step::ImportCopy << Fault::FullDisk;
        QTest::newRow("export, interrupted") << Step::Export << Fault::Interrupted;
        QTest::newRow("export, file size limit") << Step::Export << Fault::FileLimit;
    }
    void promisesHoldAfterEachFault()
    {
        QFETCH(Step, step);
        QFETCH(Fault, fault);
        QTemporaryDir dir;
        FaultyDisk& disk = FaultyDisk::instance();
        disk.setScope(QFile::encodeName(dir.path()));
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        const QString backups = dir.filePath(QStringLiteral("backups"));
        const QString exported = dir.filePath(QStringLiteral("export.json"));
        ManualClock clock(1'765'800'000'000);

        // A store with a plan (or a list nobody can read), older copies, an older export.
        {
            QString error;
            auto store = KeyValueStore::open(path, clock, &error);
            QVERIFY2(store, qPrintable(error));
            QVERIFY(store->set(StorageKeys::ACTIVITY, step == Step::CopyAside ? broken : plan));
            // Enough that a copy of the store does not fit into 64 KiB.
            QVERIFY(store->set(QStringLiteral("bulk"), QString(300'000, u't')));
            for (int day = 1; day <= autobackup::keptDaily; ++day) {
                clock.setNowMs(clock.nowMs() - 24 * 3600 * 1000);
                QVERIFY(autobackup::backupNow(path, backups, clock));
            }
            clock.setNowMs(1'765'800'000'000);
            QVERIFY(backup::exportData(*store, exported));
        }
        const QMap<QString, QByteArray> copiesBefore = filesIn(backups);
        const QMap<QString, QByteArray> exportBefore = filesIn(exported);

        QString error;
        auto context = AppContext::open(path, std::make_unique<ManualClock>(clock.nowMs()), &error);
        QVERIFY2(context, qPrintable(error));
        KeyValueStore& store = context->store();
        StoreHealth& health = context->storeHealth();
        std::optional<FailingReads> interrupted;
        std::optional<FileSizeLimit> fileLimit;
        const auto inject = [&] {
            switch (fault) {
            case Fault::Interrupted:
                interrupted.emplace(store);
                break;
            case Fault::ReadError:
                disk.failReads(true);
                break;
            case Fault::Damaged:
                // After the start's check passed: a sector that goes bad while it runs.
                damageTable(path, KeyValueStore::keptAsideTable);
                break;
            case Fault::FullDisk:
                disk.setRoom(0);
                break;
            case Fault::PageLimit:
                setPageLimitToUsed(store);
                break;
            case Fault::FileLimit:
                fileLimit.emplace(64 * 1024);
                break;
            }
        };
        const auto heal = [&] {
            interrupted.reset();
            fileLimit.reset();
            disk.heal();
            QVERIFY(store.database().exec("PRAGMA max_page_count = 1073741823"));
        };

        const auto storedBefore = storedData(path);
        StoreResult result; // for the steps that answer with one
        switch (step) {
        case Step::Read:
        case Step::CopyAside: {
            const QByteArray listBefore = storedValue(path, StorageKeys::ACTIVITY);
            inject();
            HomePage page(*context);
            HomeLists& lists = page.lists();
            heal();
            // What nobody could read is replaced by no action that follows.
            Activity a = newactivity::todo(context->clock(), context->ids());
            lists.act(&ActivityOperations::addActivity, std::move(a));
            lists.saveNow();
            QVERIFY(lists.activities().isEmpty());
            QVERIFY2(health.hasFailed(), "the window is not told");
            QCOMPARE(storedValue(path, StorageKeys::ACTIVITY), listBefore);
            return;
        }
        case Step::Write:
        case Step::Commit: {
            HomePage page(*context);
            HomeLists& lists = page.lists();
            const auto before = storedData(path);
            inject();
            Activity a = newactivity::todo(context->clock(), context->ids());
            a.title.set(QString(200'000, u'满'));
            lists.act(&ActivityOperations::addActivity, std::move(a));
            QVERIFY2(health.isFailingToWrite(), "the window is not told");
            QCOMPARE(lists.activities().size(), 2); // still on show
            heal();
            QCOMPARE(storedData(path), before);
            // With room again, the next change saves it.
            lists.act(&ActivityOperations::updateActivity, Activity(lists.activities().first()));
            lists.saveNow();
            QVERIFY(!health.isFailingToWrite());
            QVERIFY(storedValue(path, StorageKeys::ACTIVITY).contains("满满满"));
            return;
        }
        case Step::DailyCopy:
            clock.advanceMs(24 * 3600 * 1000);
            inject();
            result = autobackup::dailyBackup(path, backups, clock);
            break;
        case Step::ImportCopy: {
            QFile file(dir.filePath(QStringLiteral("import.json")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"activitySheet":"[]"})");
            file.close();
            inject();
            result = backup::importData(store, file.fileName(), backups, clock).result;
            break;
        }
        case Step::Export:
            inject();
            result = backup::exportData(store, exported);
            break;
        }
        heal();
        QVERIFY2(!result, "reported as done");
        QVERIFY2(!result.error.isEmpty(), "no reason given");
        QCOMPARE(storedData(path), storedBefore);
        // No copy was cut short, pruned or replaced; the older export is whole.
        QCOMPARE(filesIn(backups), copiesBefore);
        QCOMPARE(filesIn(exported), exportBefore);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestFaultInjection)
#include "TestFaultInjection.moc"
