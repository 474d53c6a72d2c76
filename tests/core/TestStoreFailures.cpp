/*
 * Makes reads, writes, the disk or the whole process fail at chosen points and checks what the
 * SQLite store holds afterwards. The faults come from FailingReads, FaultyDisk, temporary
 * triggers, a page limit and a killed child process. Cases about the page act through HomeLists
 * and compare the lists in memory with the stored text. Two rules recur: a text that could not be
 * read is not replaced during that run, and the writes of one action land together or not at all.
 * FaultyDisk is a single shared instance, which is why cleanup() heals it.
 */
#include "FaultyDisk.h"
#include "StoreFaults.h"
#include "StoreFixture.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/activities/NewActivities.h"
#include "core/activities/TagStore.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/store/DataBackup.h"
#include "core/store/JsonStorage.h"
#include "core/store/Settings.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"
#include "core/store/StoreHealth.h"
#include "core/store/StoreTransaction.h"
#include "core/today/PomoTally.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace hourbloom;

namespace {

// Cases compare the store with this exact text, so even a rewrite that kept the meaning would
// count as a change.
const QString plan = QStringLiteral(R"([{"id":1765800000000,"class":"T","title":"读书"}])");

// A trigger that fails every write of one key, as a full disk would fail the
// second write of an action.
void failWritesOf(KeyValueStore& store, const char* key)
{
    // An SQLite trigger covers one kind of event, so inserting and updating each need their own.
    // TEMP ties both to this connection and keeps them out of the database file. The key goes into
    // the SQL as it is, so pass a plain key without quotes. RAISE(ABORT) undoes the failing
    // statement but leaves the surrounding transaction open, so rolling back the earlier writes is
    // up to the code under test.
    const QByteArray sql = QByteArray("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON kv WHEN "
                                      "NEW.key = '") +
                           key + "' BEGIN SELECT RAISE(ABORT, 'disk full'); END;" +
                           "CREATE TEMP TRIGGER fail_update BEFORE UPDATE ON kv WHEN NEW.key = '" +
                           key + "' BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
    QVERIFY(store.database().exec(sql.constData()));
}

// Opens the store at path with a manual clock set to nowMs. A failure ends the program through
// qFatal, so callers use the result without checking it, including in the forked child.
std::unique_ptr<AppContext> openContext(const QString& path, qint64 nowMs)
{
    QString error;
    auto context = AppContext::open(path, std::make_unique<ManualClock>(nowMs), &error);
    if (!context) {
        qFatal("cannot open %s: %s", qPrintable(path), qPrintable(error));
    }
    return context;
}

// Body of an SQL function that a trigger calls in the middle of a write. SIGKILL cannot be caught,
// so no destructor, rollback or other tidying up runs in the process.
void die(sqlite3_context*, int, sqlite3_value**)
{
    std::raise(SIGKILL);
}

} // namespace

class TestStoreFailures final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each case and each data row. The faults are deliberate, so the application's own
    // log categories are silenced.
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false")); }
    // Also runs when a failed check left a case early; without heal() the shared disk would stay
    // full or limited for the next case.
    void cleanup()
    {
        QLoggingCategory::setFilterRules(QString());
        FaultyDisk::instance().heal();
    }

    void aFailedReadIsNotAMissingKey()
    {
        StoreFixture f;
        f.put(StorageKeys::TAG, QStringLiteral("[{\"id\":1}]"));
        QStringList failures;
        f.store->setReadFailureHandler(
            [&](const QString& key, const QString&) { failures.append(key); });
        {
            // Reads fail only within this block. The refusals after it therefore come from the
            // store remembering the failed read, not from a fault that is still present.
            FailingReads failing(*f.store);
            // A failed read carries an error and no text. A caller that took it for a missing key
            // would go on to write defaults over data that is still there.
            const StoreRead read = f.store->read(StorageKeys::TAG);
            QVERIFY(read.failed());
            QVERIFY(!read.hasText());
            QVERIFY(!read.error.isEmpty());
        }
        QCOMPARE(failures, QStringList{StorageKeys::TAG});
        // Nobody saw the text, so nothing may replace it for the rest of the run.
        const StoreResult written = f.store->set(StorageKeys::TAG, QStringLiteral("[]"));
        QVERIFY(!written);
        QVERIFY2(written.error.contains(QLatin1String("could not be read")),
                 qPrintable(written.error));
        // Removing is refused like writing, since it too would lose the unseen text.
        QVERIFY(!f.store->remove(StorageKeys::TAG));
        QCOMPARE(storedText(*f.store, StorageKeys::TAG), QStringLiteral("[{\"id\":1}]"));
        // Keys that were read stay writable.
        QVERIFY(f.store->set(StorageKeys::TODO, QStringLiteral("[]")).ok());
    }

    void anUnreadablePlanIsShownAsAnErrorAndNeverOverwritten()
    {
        StoreFixture f;
        f.put(StorageKeys::ACTIVITY, plan);
        // Closes the fixture's own connection before the context opens the same file.
        f.store.reset();
        auto context = openContext(f.path(), 1'765'800'100'000);
        {
            // The fault must be in place before the page is built, because the page loads its
            // lists while it is being constructed.
            FailingReads failing(context->store());
            HomePage home(*context);
            HomeLists& lists = home.lists();
            QVERIFY(!lists.loadError().isEmpty());
            QVERIFY(lists.activities().isEmpty());
            QVERIFY(context->storeHealth().hasFailed()); // the window says so

            failing.set(false);
            // An action on what could not be read changes and writes nothing.
            lists.act(&ActivityOperations::addActivity,
                      newactivity::todo(context->clock(), context->ids()));
            QVERIFY(lists.activities().isEmpty());
        }
        QCOMPARE(storedText(context->store(), StorageKeys::ACTIVITY), plan);
    }

    void unreadableSettingsGetNoDefaultsWrittenOverThem()
    {
        StoreFixture f;
        // A record that lacks fields: reading it normally writes it back completed.
        const QString stored = QStringLiteral("{\"leftWidth\":120}");
        f.put(StorageKeys::GLOBAL_SETTINGS, stored);
        {
            // Only the load inside the SettingsStore constructor meets the fault; it is lifted
            // before the setting below is changed.
            FailingReads failing(*f.store);
            SettingsStore settings(*f.store);
            failing.set(false);
            QCOMPARE(settings.settings().leftWidth(), 100.0); // the defaults, for this run
            // Were this written, the record would become the defaults with a width of 200, and the
            // stored 120 would be lost.
            settings.set(&Settings::setLeftWidth, 200);
        }
        QCOMPARE(storedText(*f.store, StorageKeys::GLOBAL_SETTINGS), stored);
    }

    void anExportFailsRatherThanLeaveHoles()
    {
        StoreFixture f;
        f.put(StorageKeys::ACTIVITY, plan);
        const QString file = f.dir.filePath(QStringLiteral("backup.json"));
        FailingReads failing(*f.store);
        const StoreResult exported = backup::exportData(*f.store, file);
        QVERIFY(!exported);
        // A backup lacking one key would look complete, so a failed export leaves no file at all.
        // The same path is then free for the import source below.
        QVERIFY(!QFile::exists(file));
        // An import keeps the current data first; without that copy it changes nothing.
        failing.set(false);
        QFile source(file);
        QVERIFY(source.open(QIODevice::WriteOnly));
        // A source whose sheet is empty: had the import gone through, the plan would have been
        // replaced by "[]", which the last check would show.
        source.write(R"({"activitySheet":"[]"})");
        source.close();
        failing.set(true);
        const backup::ImportOutcome imported =
            backup::importData(*f.store, file, f.dir.filePath(QStringLiteral("backups")), f.clock);
        QVERIFY(!imported.result);
        failing.set(false);
        QCOMPARE(storedText(*f.store, StorageKeys::ACTIVITY), plan);
    }

    void transactionsNest()
    {
        StoreFixture f;
        {
            // Committing the inner scope only hands its writes to the outer one, which alone
            // decides whether they reach the store. Here the outer scope ends uncommitted, so both
            // "a" and "b" are gone.
            StoreTransaction outer(*f.store);
            f.put(QStringLiteral("a"), QStringLiteral("1"));
            {
                StoreTransaction inner(*f.store);
                f.put(QStringLiteral("b"), QStringLiteral("2"));
                QVERIFY(inner.commit().ok());
            }
            // Not committed yet: the outer scope ends without it.
        }
        QCOMPARE(storedKeys(*f.store), QStringList{});
        {
            StoreTransaction outer(*f.store);
            f.put(QStringLiteral("a"), QStringLiteral("1"));
            {
                StoreTransaction inner(*f.store); // rolled back: the whole action is
            }
            // Once an inner scope has rolled back, later writes and the outer commit are refused.
            // Accepting "b" here would store half an action, because "a" has already been undone.
            QVERIFY(!f.store->set(QStringLiteral("b"), QStringLiteral("2")));
            QVERIFY(!outer.commit());
        }
        QCOMPARE(storedKeys(*f.store), QStringList{});
    }

    // An appointment writes the sheet and its schedule row: a failure of the
    // second write stores neither. The change stays on screen and lands whole
    // with the next change once writing works again.
    void oneActionLandsWhole()
    {
        StoreFixture f;
        f.put(StorageKeys::ACTIVITY, plan);
        f.store.reset();
        auto context = openContext(f.path(), 1'765'800'100'000);
        HomePage home(*context);
        HomeLists& lists = home.lists();
        // Set only after the page has loaded, so nothing written during loading runs into the
        // trigger.
        failWritesOf(context->store(), "todaySchedule");
        Activity a = newactivity::appointment(context->ids());
        a.title.set(QStringLiteral("牙医"));
        lists.act(&ActivityOperations::addActivity, std::move(a));
        // The sheet has no trigger of its own and could have been written; it is unchanged because
        // it was rolled back together with the schedule row.
        QCOMPARE(storedText(context->store(), StorageKeys::ACTIVITY), plan);
        QVERIFY(!storedText(context->store(), StorageKeys::SCHEDULE));
        // In memory the action did happen: the activity from the plan plus the appointment makes
        // two, with one schedule row.
        QCOMPARE(lists.activities().size(), 2);
        QCOMPARE(lists.schedules().size(), 1);

        QVERIFY(context->store().database().exec(
            "DROP TRIGGER fail_insert; DROP TRIGGER fail_update;"));
        lists.act(&ActivityOperations::addActivity,
                  newactivity::todo(context->clock(), context->ids()));
        QVERIFY(storedText(context->store(), StorageKeys::ACTIVITY)->contains(u"牙医"));
        QVERIFY(storedText(context->store(), StorageKeys::SCHEDULE)->contains(u"牙医"));
    }

    // The process is killed in the middle of an action's writes, between the
    // sheet and the schedule row: after it, the store holds all or nothing.
    void aKillBetweenWritesLeavesAllOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        {
            // The context is closed again before fork(), since an SQLite connection must not be
            // carried into a child process.
            auto context = openContext(path, 1'765'800'000'000);
            QVERIFY(context->store().set(StorageKeys::ACTIVITY, plan).ok());
        }
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            auto context = openContext(path, 1'765'800'100'000);
            HomePage home(*context);
            sqlite3* db = context->store().database().handle();
            // Registers die() under that name, with no arguments, on the child's connection only.
            // The trigger below can call it only there.
            sqlite3_create_function(db, "die", 0, SQLITE_UTF8, nullptr, &die, nullptr, nullptr);
            // AFTER INSERT fires once the schedule row is in place but before the transaction
            // commits, so the kill leaves an unfinished transaction on disk.
            context->store().database().exec(
                "CREATE TEMP TRIGGER die_insert AFTER INSERT ON kv WHEN NEW.key = 'todaySchedule' "
                "BEGIN SELECT die(); END;");
            home.lists().act(&ActivityOperations::addActivity,
                             newactivity::appointment(context->ids()));
            // _exit also keeps the child from returning into the test runner and running the
            // remaining cases a second time.
            _exit(0); // not killed: the test below fails
        }
        int status = 0;
        // Waiting first makes sure the child is gone, and its file locks with it, before the
        // parent opens the store.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Opening the file again lets SQLite discard what the dead process had not committed, so
        // the plan reads as it did before the action.
        auto context = openContext(path, 1'765'800'200'000);
        QCOMPARE(storedText(context->store(), StorageKeys::ACTIVITY), plan);
        QVERIFY(!storedText(context->store(), StorageKeys::SCHEDULE));
        QVERIFY(context->store().database().exec("PRAGMA integrity_check"));
    }

    // A full disk: the change stays, the window is told, nothing stored is
    // lost, and the next change saves both.
    void aFullDiskKeepsTheChangeAndSavesItWithTheNext()
    {
        QTemporaryDir dir;
        QString error;
        auto context = AppContext::open(dir.filePath(QStringLiteral("store.sqlite3")),
                                        std::make_unique<ManualClock>(1'765'800'000'000), &error);
        QVERIFY2(context, qPrintable(error));
        HomePage home(*context);
        HomeLists& lists = home.lists();
        Activity first = newactivity::todo(context->clock(), context->ids());
        first.title.set(QStringLiteral("before the disk filled"));
        // Taken now because the activity is moved away in the next call; the rename further down
        // finds it by this id.
        const qint64 firstId = *first.id;
        lists.act(&ActivityOperations::addActivity, std::move(first));
        const QString storedBefore =
            storedText(context->store(), StorageKeys::ACTIVITY).value_or(QString());

        sqlite3* db = context->store().database().handle();
        sqlite3_stmt* pages = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &pages, nullptr);
        sqlite3_step(pages);
        // The number of pages the file has now. Using it as the upper limit means the database
        // cannot grow, which SQLite reports as a full database without the real disk being filled.
        const qint64 used = sqlite3_column_int64(pages, 0);
        sqlite3_finalize(pages);
        QVERIFY(context->store().database().exec(
            QStringLiteral("PRAGMA max_page_count = %1").arg(used).toUtf8().constData()));

        StoreHealth& health = context->storeHealth();
        // The spies must exist before the action, as they record only signals sent after their
        // creation.
        QSignalSpy failed(&health, &StoreHealth::writeFailed);
        QSignalSpy recovered(&health, &StoreHealth::writeRecovered);
        Activity big = newactivity::todo(context->clock(), context->ids());
        // 200,000 characters of three UTF-8 bytes each make about 600,000 bytes, far more than the
        // free space in the existing pages could absorb.
        big.title.set(QString(200'000, u'满'));
        const qint64 bigId = *big.id;
        lists.act(&ActivityOperations::addActivity, std::move(big));
        QCOMPARE(failed.size(), 1);
        QVERIFY(health.isFailingToWrite());
        QVERIFY(health.writeError().contains(QStringLiteral("full")));
        // On show still, and what was stored is as it was.
        QCOMPARE(lists.activities().size(), 2);
        QCOMPARE(storedText(context->store(), StorageKeys::ACTIVITY), storedBefore);

        // Lifts the limit so that the file can grow again.
        QVERIFY(context->store().database().exec("PRAGMA max_page_count = 1073741823"));
        // Works on a copy, found by id, and hands it back through an action; the list itself is
        // changed only by act().
        Activity renamed = *std::find_if(lists.activities().begin(), lists.activities().end(),
                                         [&](const Activity& a) { return *a.id == firstId; });
        renamed.title.set(QStringLiteral("room again"));
        lists.act(&ActivityOperations::updateActivity, renamed);
        // Saves at once, so the checks below do not depend on when the lists would save by
        // themselves.
        lists.saveNow();
        QCOMPARE(recovered.size(), 1);
        QVERIFY(!health.isFailingToWrite());
        const QString stored =
            storedText(context->store(), StorageKeys::ACTIVITY).value_or(QString());
        QVERIFY(stored.contains(QStringLiteral("room again")));
        // The large activity was not touched by the rename, so finding its id shows that the
        // change which failed earlier was saved too.
        QVERIFY(stored.contains(QString::number(bigId)));
    }

    // A text that cannot be read must be copied aside before anything replaces
    // it; when even the copy fails, the key is not written for the rest of the
    // run, as after a failed read, and the window says so.
    void aValueThatCannotBeKeptAsideIsNeverOverwritten_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("the kept-aside table damaged") << false;
        QTest::newRow("the disk full at start") << true;
    }
    void aValueThatCannotBeKeptAsideIsNeverOverwritten()
    {
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        // Neither the object nor the array is closed: the store can return this text, but it
        // cannot be parsed as a list of activities.
        const QString precious = QStringLiteral(R"([{"id":1,"title":"PRECIOUS")");
        {
            auto context = openContext(path, 1'765'800'000'000);
            QVERIFY(context->store().set(StorageKeys::ACTIVITY, precious));
            // Seen the day before: opening the page rolls the plan over to today.
            QVERIFY(
                context->store().set(StorageKeys::LAST_HOME_DAY, QStringLiteral("\"2025-12-14\"")));
        }
        FaultyDisk& disk = FaultyDisk::instance();
        // Limits the fault to files under this temporary directory, so other files the process
        // uses are not affected.
        disk.setScope(QFile::encodeName(dir.path()));
        // The full disk is set up before the store opens, so the start itself meets it; the
        // damaged table comes only after opening.
        if (fullDisk) {
            disk.setRoom(0);
        }
        auto context = openContext(path, 1'765'800'100'000);
        if (!fullDisk) {
            // After the start's check passed: a sector that goes bad while it runs.
            damageTable(path, KeyValueStore::keptAsideTable);
        }
        bool shown = false;
        {
            HomePage page(*context);
            HomeLists& lists = page.lists();
            // Both places must report it: the health object the window reads and the page's own
            // load error. The value is taken before heal() so that it describes the state during
            // the fault.
            shown = context->storeHealth().hasFailed() && !lists.loadError().isEmpty();
            disk.heal(); // room again: still nothing replaces what nobody saw
            // Two routes try to replace the text once writing works again: an action on the page
            // followed by a save, then a direct save of an empty list. Neither may reach the key.
            Activity a = newactivity::todo(context->clock(), context->ids());
            a.title.set(QStringLiteral("new"));
            lists.act(&ActivityOperations::addActivity, std::move(a));
            lists.saveNow();
            (void)saveActivities(context->store(), {});
        }
        QCOMPARE(storedText(context->store(), StorageKeys::ACTIVITY), precious);
        QVERIFY(shown);
    }

    // Saving failed while the disk was full; once a save lands again the
    // window stops saying so, and what failed before is stored with it.
    void theAlertGoesWhenTheNextSaveLands_data()
    {
        QTest::addColumn<QString>("failed");
        QTest::newRow("the start") << QStringLiteral("start");
        QTest::newRow("a tick") << QStringLiteral("tick");
        QTest::newRow("a new tag") << QStringLiteral("tag");
    }
    void theAlertGoesWhenTheNextSaveLands()
    {
        QFETCH(QString, failed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        FaultyDisk& disk = FaultyDisk::instance();
        disk.setScope(QFile::encodeName(dir.path()));
        auto context = openContext(path, 1'765'800'000'000);
        StoreHealth& health = context->storeHealth();
        // In the "start" row the disk is full from here on, through the settings, the page and the
        // first actions, until heal() below. The other two rows fill it later, just before the one
        // action they are about.
        if (failed == u"start") {
            disk.setRoom(0);
        }
        context->settings();
        HomePage page(*context);
        HomeLists& lists = page.lists();
        Activity a = newactivity::todo(context->clock(), context->ids());
        a.title.set(QStringLiteral("读书"));
        a.estPomoI.set(QStringLiteral("2"));
        const qint64 activityId = *a.id;
        lists.act(&ActivityOperations::addActivity, std::move(a));
        lists.act(&ActivityOperations::pickActivityTodo, activityId);
        const qint64 todoId = *lists.todos().last().id;
        if (failed == u"tick") {
            disk.setRoom(0);
            lists.act(&ActivityOperations::updateTodoPomo, todoId, QList<qint64>{1});
        } else if (failed == u"tag") {
            disk.setRoom(0);
            page.tagMaker().createActivityTag(activityId, QStringLiteral("新"),
                                              QStringLiteral("读书"));
        }
        // All three rows must arrive here in the failing state, or the recovery below would prove
        // nothing.
        QVERIFY(health.isFailingToWrite());

        disk.heal();
        // Created after the disk is healed and before the next action, so it counts only the
        // recovery which that save brings: one signal, however many writes had failed.
        QSignalSpy recovered(&health, &StoreHealth::writeRecovered);
        Activity typed = lists.activities().first();
        typed.title.set(QStringLiteral("读书笔记"));
        lists.act(&ActivityOperations::updateActivity, typed);
        lists.saveNow();
        QCOMPARE(recovered.size(), 1);
        QVERIFY(!health.isFailingToWrite());
        QVERIFY(storedText(context->store(), StorageKeys::ACTIVITY)->contains(u"读书笔记"));
        QVERIFY(storedText(context->store(), StorageKeys::TODO)->contains(u"读书笔记"));
        // What the window shows is what a new start reads.
        PomoTally stored(context->store());
        QCOMPARE(stored.globalRealPomo(), context->pomo().globalRealPomo());
        // A tally built afresh from the store sees one finished pomodoro in the "tick" row,
        // although the write of that tick had failed, and none in the other two rows.
        QCOMPARE(stored.globalRealPomo(), failed == u"tick" ? 1 : 0);
        QCOMPARE(storedText(context->store(), StorageKeys::LAST_HOME_DAY),
                 QStringLiteral("\"2025-12-15\""));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestStoreFailures)
#include "TestStoreFailures.moc"
