/*
 * Damages SQLite store files on purpose and checks that recovery brings the data back without
 * losing the damaged bytes. A Damaged object builds the broken store, answer() queues the button
 * presses, and only then is the dialog opened, because it blocks until it is answered. The tests
 * compare what the boxes said, which files lie in the folder afterwards and what the store then
 * reads. One test damages a store that is already open, to follow the way from a failed read to
 * the offer of recovery.
 */
#include "DamagedFiles.h"
#include "TestMain.h"
#include "app/DamageWatch.h"
#include "app/DamagedStoreDialog.h"
#include "app/StoreDialogs.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/StoreHealth.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

using namespace hourbloom;

namespace {

// Answers the dialogs about to open, one after the other: each press goes to
// the button whose text starts so; what each box said is kept.
void answer(QStringList presses, QStringList* said, QStringList* offered = nullptr)
{
    // Must be called before the dialog opens: the box runs its own event loop, and the timer fires
    // inside it. While no box is up, the same presses are queued again every 20 ms. The lists are
    // written through pointers, so they must outlive the last press.
    QTimer::singleShot(20, [presses, said, offered]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || presses.isEmpty()) {
            if (!presses.isEmpty()) {
                answer(presses, said, offered);
            }
            return;
        }
        said->append(box->text() + u'\n' + box->informativeText());
        // said has just received its first entry, so the buttons of the first box alone are
        // recorded.
        if (offered && said->size() == 1) {
            for (QAbstractButton* button : box->buttons()) {
                offered->append(button->text());
            }
        }
        const QString press = presses.takeFirst();
        for (QAbstractButton* button : box->buttons()) {
            // The start of the text is enough, so the rest of a button's label may vary. Each
            // press must match a button, as otherwise nothing is clicked and the box stays open.
            if (button->text().startsWith(press)) {
                // The next box opens inside this click's handling.
                answer(presses, said, offered);
                // The click may end the dialog, so the loop over its buttons is left straight
                // away.
                button->click();
                return;
            }
        }
    });
}

// A store with keys in its file and saves still in its log, perhaps a copy
// of it in backups/, then the file damaged.
struct Damaged
{
    // Must stay ahead of path, which is initialised from it.
    QTemporaryDir dir;
    // Stands still, so the time that goes into the name of the moved file is known beforehand.
    const ManualClock clock{1'765'800'000'000};
    QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));

    QString backups() const { return dir.filePath(QStringLiteral("backups")); }
    // The name the damaged file is expected to get when it is moved, from the clock's local time
    // down to the second.
    QString aside() const
    {
        return path + QStringLiteral(".damaged-") +
               QDateTime::fromMSecsSinceEpoch(clock.nowMs())
                   .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    }
    // The order matters: the copy is taken while the store is sound, the later saves go into the
    // log after it, and the damage comes last.
    void write(bool withCopy, bool wholeFile)
    {
        damaged::writeStore(path, clock);
        if (withCopy) {
            QVERIFY(autobackup::backupNow(path, backups(), clock));
        }
        damaged::writeStore(path, clock, 3); // a log of saves left by a killed run
        const qint64 size = QFileInfo(path).size();
        // Either every byte is overwritten, header included, or three blocks of 4096 bytes from
        // the middle. The mask rounds down to a block: a size of 100'000 gives 50'000 and then
        // 49'152. The beginning stays intact, so part of the store can still be read.
        damaged::overwrite(path, wholeFile ? 0 : (size / 2) & ~qint64(4095),
                           QByteArray(wholeFile ? int(size) : 3 * 4096, '\xff'));
    }
    // The store files moved aside (their logs beside them not counted).
    QStringList damagedFiles() const
    {
        // QDir::Files leaves out folders, so the folder that one test case puts at the aside()
        // path is not counted.
        QStringList files =
            QDir(dir.path())
                .entryList({QStringLiteral("hourbloom.sqlite3.damaged-*")}, QDir::Files);
        files.removeIf([](const QString& name) {
            return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
        });
        return files;
    }
    // Gives the error text when the store does not open, so a failed comparison shows the reason.
    QString read(const QString& key) const
    {
        QString error;
        auto store = KeyValueStore::open(path, clock, &error);
        return store ? store->read(key).text() : error;
    }
};

using Injection = std::function<void(Damaged&)>;

} // namespace

// Lets a std::function be a column of test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Injection)

class TestDamagedStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startingFromTheNewestCopy()
    {
        Damaged d;
        d.write(true, true);
        QStringList said;
        QStringList offered;
        answer({QStringLiteral("从最新的自动备份开始")}, &said, &offered);
        QVERIFY(
            DamagedStoreDialog::recover(d.path, QStringLiteral("file is not a database"), d.clock));
        QCOMPARE(offered.size(), 2); // nothing could be saved of a wholly damaged file
        QCOMPARE(d.damagedFiles().size(), 1);
        QCOMPARE(d.read(QStringLiteral("key01")), damaged::valueOf(1));
    }

    // No copy exists here and the damage is partial, so what is saved has to come from the file
    // and its log.
    void startingFromWhatStillReads()
    {
        Damaged d;
        d.write(false, false);
        QStringList said;
        QStringList offered;
        answer({QStringLiteral("使用仍能读出的")}, &said, &offered);
        QVERIFY(DamagedStoreDialog::recover(
            d.path, QStringLiteral("database disk image is malformed"), d.clock));
        QCOMPARE(offered.size(), 2); // no copy to offer
        QCOMPARE(d.damagedFiles().size(), 1);
        QCOMPARE(d.read(QStringLiteral("key00")), damaged::valueOf(0));
        // One of the saves that were still in the log, so the log has to be salvaged along with
        // the file.
        QCOMPARE(d.read(QStringLiteral("late2")), QStringLiteral("[2]"));
    }

    // Whatever the answer, and whatever step after it fails, the damaged
    // file and its log keep their bytes: in place, or aside under a new name.
    void everyAnswerKeepsTheDamagedBytes_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<Injection>("inject");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("told"); // what a second box says, when a step failed

        const Injection none = [](Damaged&) {};
        QTest::newRow("quit") << QStringLiteral("退出") << none << false << QString();
        QTest::newRow("the newest copy")
            << QStringLiteral("从最新的自动备份开始") << none << true << QString();
        QTest::newRow("what still reads")
            << QStringLiteral("使用仍能读出的") << none << true << QString();
        QTest::newRow("the newest copy, itself damaged")
            << QStringLiteral("从最新的自动备份开始") << Injection([](Damaged& d) {
                   // Halves the very copy that the button would restore, so that the restore fails
                   // and a second box has to say so.
                   const QString copy =
                       QDir(d.backups())
                           .filePath(
                               autobackup::copies(d.backups(), QStringLiteral("daily")).first());
                   damaged::truncate(copy, QFileInfo(copy).size() / 2);
               })
            << false << QStringLiteral("无法从自动备份恢复");
        // A folder already stands at the name the file would be moved to, so the move fails.
        QTest::newRow("what still reads, and no moving the file aside")
            << QStringLiteral("使用仍能读出的")
            << Injection([](Damaged& d) { QVERIFY(QDir().mkpath(d.aside())); }) << false
            << QStringLiteral("无法把损坏的文件移到一旁");
    }
    void everyAnswerKeepsTheDamagedBytes()
    {
        QFETCH(QString, press);
        QFETCH(Injection, inject);
        QFETCH(bool, placed);
        QFETCH(QString, told);
        Damaged d;
        d.write(true, false);
        inject(d);
        // Hashed after the injection and before the dialog, so these are the bytes recovery is
        // handed.
        const QByteArray file = damaged::hashOf(d.path);
        const QByteArray log = damaged::hashOf(d.path + QStringLiteral("-wal"));
        // Without a log, the comparison of the two logs below would prove nothing.
        QVERIFY(!log.isEmpty());

        QStringList said;
        // A failed step brings up a second box, which is answered with quit, and recover then
        // returns false.
        answer(told.isEmpty() ? QStringList{press} : QStringList{press, QStringLiteral("退出")},
               &said);
        QCOMPARE(DamagedStoreDialog::recover(d.path, QStringLiteral("malformed"), d.clock), placed);
        // A store put in place means the old file went aside; otherwise it must still be where it
        // was.
        const QString kept = placed ? d.aside() : d.path;
        QCOMPARE(damaged::hashOf(kept), file);
        QCOMPARE(damaged::hashOf(kept + QStringLiteral("-wal")), log);
        QCOMPARE(d.damagedFiles().size(), placed ? 1 : 0);
        QCOMPARE(said.size(), told.isEmpty() ? 1 : 2);
        if (!told.isEmpty()) {
            QVERIFY2(said.last().contains(told), qPrintable(said.last()));
        }
        // No work file is left beside the data.
        QVERIFY(!QFile::exists(d.path + QStringLiteral(".salvaged")));
        QVERIFY(!QFile::exists(d.path + QStringLiteral(".restored")));
    }

    // Damage found while the window runs gets the same offer as at start.
    void readsThatFailForDamageOfferRecovery()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        damaged::writeStore(path, ManualClock(1'765'800'000'000));
        QString error;
        auto context =
            AppContext::open(path, std::make_unique<ManualClock>(1'765'800'000'000), &error);
        QVERIFY2(context, qPrintable(error));
        QStringList asked;
        // Stands in for the user and agrees to recover, which has to lead to recoverNow.
        DamageWatch watch(context->storeHealth(), [&asked](const QString& reason) {
            asked.append(reason);
            return true;
        });
        QSignalSpy recover(&watch, &DamageWatch::recoverNow);
        // A disk that fails a read is no damage: nothing to recover.
        context->storeHealth().reportReadFailure(QStringLiteral("tag"),
                                                 QStringLiteral("disk I/O error"));
        const qint64 size = QFileInfo(path).size();
        // The file is changed underneath the open store, in the same way as Damaged does for
        // partial damage.
        damaged::overwrite(path, (size / 2) & ~qint64(4095), QByteArray(3 * 4096, '\xff'));
        int failed = 0;
        // Which keys lie in the damaged blocks is not fixed, so 60 are read and a single failure
        // is enough.
        for (int i = 0; i < 60; ++i) {
            failed += context->store().read(damaged::keyName(i)).failed() ? 1 : 0;
        }
        QVERIFY(failed > 0);
        // Waits with the event loop running, as the signal need not come during the read itself.
        QTRY_COMPARE(recover.size(), 1);
        QCOMPARE(asked.size(), 1); // once, however many reads failed
        // The reason is that of the damaged reads; had the disk error reported earlier led to the
        // question, its text would stand here.
        QVERIFY2(asked.first().contains(QStringLiteral("malformed")), qPrintable(asked.first()));
    }

    void dialogsSayWhereAndWhy()
    {
        QStringList said;
        answer({QStringLiteral("退出")}, &said);
        StoreDialogs::cannotOpen(QStringLiteral("/data/hourbloom.sqlite3"),
                                 QStringLiteral("unable to open database file"));
        QCOMPARE(said.size(), 1);
        QVERIFY(said.first().contains(QStringLiteral("/data/hourbloom.sqlite3")));
        QVERIFY(said.first().contains(QStringLiteral("unable to open database file")));

        const QDateTime written = QDateTime::fromMSecsSinceEpoch(1'765'800'000'000);
        // Three days and one minute, 259'260'000 ms, which the box has to show as 3 days.
        const qint64 now = written.toMSecsSinceEpoch() + 3 * 24 * 3600 * 1000 + 60'000;
        // Emptied so that first() is the box opened next and not the one before.
        said.clear();
        answer({QStringLiteral("退出")}, &said);
        QVERIFY(!StoreDialogs::openLockedElsewhere(QStringLiteral("/data"),
                                                   QStringLiteral("far-away"), written, now));
        QVERIFY(said.first().contains(QStringLiteral("far-away")));
        QVERIFY2(said.first().contains(QStringLiteral("3 天")), qPrintable(said.first()));
        // The same question answered the other way: opening anyway returns true, quitting false.
        answer({QStringLiteral("仍然打开")}, &said);
        QVERIFY(StoreDialogs::openLockedElsewhere(QStringLiteral("/data"),
                                                  QStringLiteral("far-away"), written, now));

        // Again both answers are tried, since the return value is the user's choice.
        answer({QStringLiteral("恢复数据")}, &said);
        QVERIFY(StoreDialogs::askToRecover(QStringLiteral("malformed")));
        answer({QStringLiteral("稍后")}, &said);
        QVERIFY(!StoreDialogs::askToRecover(QStringLiteral("malformed")));
    }
};

HOURBLOOM_TEST_MAIN(TestDamagedStore, QApplication)
#include "TestDamagedStore.moc"
