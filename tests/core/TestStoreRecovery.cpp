#include "TestMain.h"
#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"
#include "core/store/StoreRecovery.h"

#include <QTemporaryDir>

using namespace hourbloom;

namespace {

void overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(at));
    file.write(bytes);
}

} // namespace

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
