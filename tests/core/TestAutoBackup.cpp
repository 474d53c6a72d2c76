/*
 * Runs the automatic backup against a real SQLite store in a temporary folder, with a hand-moved
 * clock in place of waiting. The store is written, copied into a backups folder and listed through
 * autobackup::copies, which gives the newest name first. The newest copy is then restored to a new
 * path and reopened, so a pass shows that the copy is usable and not merely present. Each test
 * builds its own folder, clock and store, so they share no state.
 */
#include "TestMain.h"
#include "TimeZone.h"
#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"

#include <QTemporaryDir>

using namespace hourbloom;

namespace {

constexpr qint64 dayMs = 24 * 3600 * 1000;

} // namespace

class TestAutoBackup final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneADayAndOneAWeekWithTheNewestKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        const QString folder = dir.filePath(QStringLiteral("backups"));
        ManualClock clock(at("2026-12-01T09:00:00"));
        QString error;
        auto store = KeyValueStore::open(path, clock, &error);
        QVERIFY2(store, qPrintable(error));
        // Day 0 is 1 December, so day 39 is 9 January 2027, the date expected in the newest daily
        // name. Forty days is long enough for old copies to have to go.
        for (int day = 0; day < 40; ++day) {
            QVERIFY(store->set(QStringLiteral("day"), QString::number(day)));
            QVERIFY(autobackup::dailyBackup(path, folder, clock));
            // A second start the same day makes nothing new.
            clock.advanceMs(3600 * 1000);
            QVERIFY(autobackup::dailyBackup(path, folder, clock));
            // The other 23 hours of the day, so each pass starts at 09:00 again.
            clock.advanceMs(dayMs - 3600 * 1000);
        }
        const QStringList daily = autobackup::copies(folder, QStringLiteral("daily"));
        QCOMPARE(daily.size(), autobackup::keptDaily);
        QVERIFY(daily.first().startsWith(QStringLiteral("daily-2027-01-09T09-00-00")));
        QCOMPARE(autobackup::copies(folder, QStringLiteral("weekly")).size(),
                 autobackup::keptWeekly);
        // No half-written copy or work file is left beside them.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
                 autobackup::keptDaily + autobackup::keptWeekly);

        // The newest copy holds the store as it was then.
        const QString restored = dir.filePath(QStringLiteral("restored.sqlite3"));
        // copies() gives bare file names, so the folder has to be put in front.
        QVERIFY(autobackup::restore(QDir(folder).filePath(daily.first()), restored));
        auto copy = KeyValueStore::open(restored, clock, &error);
        QVERIFY2(copy, qPrintable(error));
        QCOMPARE(copy->read(QStringLiteral("day")).text(), QStringLiteral("39"));
    }

    void aDamagedCopyIsNotRestored()
    {
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("daily-x.sqlite3.gz"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x1f\x8b\x08\x00 not really gzip");
        // Closing flushes the bytes to disk before restore opens the file by its path.
        file.close();
        const QString target = dir.filePath(QStringLiteral("target.sqlite3"));
        QVERIFY(!autobackup::restore(broken, target));
        // A refused restore must also leave nothing at the target that could be taken for a store.
        QVERIFY(!QFile::exists(target));
    }

    // Copies made in the same second each get a name of their own, and the
    // names still sort by time.
    void copiesInTheSameSecondAreAllKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));
        const QString folder = dir.filePath(QStringLiteral("backups"));
        ManualClock clock(at("2026-12-16T09:00:09"));
        QString error;
        auto store = KeyValueStore::open(path, clock, &error);
        QVERIFY2(store, qPrintable(error));
        QStringList written;
        // The clock is not moved in this loop, so all three copies fall at 09:00:09.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(store->set(QStringLiteral("n"), QString::number(i)));
            QString name;
            const StoreResult made = autobackup::backupNow(path, folder, clock, &name);
            QVERIFY2(made, qPrintable(made.error));
            // Prepending gives newest first, the order copies() is compared in below.
            written.prepend(QFileInfo(name).fileName());
        }
        QCOMPARE(autobackup::copies(folder, QStringLiteral("daily")), written);
        const QString restored = dir.filePath(QStringLiteral("restored.sqlite3"));
        QVERIFY(autobackup::restore(QDir(folder).filePath(written.first()), restored));
        auto copy = KeyValueStore::open(restored, clock, &error);
        QVERIFY2(copy, qPrintable(error));
        // The last pass wrote 2, so this shows that the first name listed really is the latest
        // copy.
        QCOMPARE(copy->read(QStringLiteral("n")).text(), QStringLiteral("2"));
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestAutoBackup)
#include "TestAutoBackup.moc"
