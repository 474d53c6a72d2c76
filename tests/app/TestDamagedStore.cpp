#include "TestMain.h"
#include "app/DamagedStoreDialog.h"
#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

using namespace hourbloom;

namespace {

// Presses the button of the dialog that is about to open whose text starts so.
void pressWhenShown(const QString& start, QStringList* offered)
{
    QTimer::singleShot(50, [start, offered] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            pressWhenShown(start, offered);
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            offered->append(button->text());
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().startsWith(start)) {
                button->click();
                return;
            }
        }
    });
}

// A store with some keys, a copy of it in backups/, and then the file damaged.
struct Damaged
{
    QTemporaryDir dir;
    const ManualClock clock{1'765'800'000'000};
    QString path = dir.filePath(QStringLiteral("hourbloom.sqlite3"));

    explicit Damaged(bool withCopy, bool wholeFile)
    {
        {
            QString error;
            auto store = KeyValueStore::open(path, clock, &error);
            for (int i = 0; i < 60; ++i) {
                (void)store->set(QStringLiteral("key%1").arg(i, 2, 10, QLatin1Char('0')),
                                 QString(3000, QChar(u'a' + i % 26)));
            }
            (void)store->database().exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        if (withCopy) {
            (void)autobackup::backupNow(path, dir.filePath(QStringLiteral("backups")), clock);
        }
        QFile file(path);
        (void)file.open(QIODevice::ReadWrite);
        const qint64 size = file.size();
        (void)file.seek(wholeFile ? 0 : (size / 2) & ~qint64(4095));
        file.write(QByteArray(wholeFile ? int(size) : 3 * 4096, '\xff'));
    }
    QStringList damagedFiles() const
    {
        return QDir(dir.path())
            .entryList({QStringLiteral("hourbloom.sqlite3.damaged-*")}, QDir::Files);
    }
    QString read(const QString& key) const
    {
        QString error;
        auto store = KeyValueStore::open(path, clock, &error);
        return store ? store->read(key).text() : error;
    }
};

} // namespace

class TestDamagedStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startingFromTheNewestCopy()
    {
        Damaged d(true, true);
        QStringList offered;
        pressWhenShown(QStringLiteral("从最新的自动备份开始"), &offered);
        QVERIFY(DamagedStoreDialog::recover(d.path, QStringLiteral("file is not a database")));
        QCOMPARE(offered.size(), 2); // nothing could be saved of a wholly damaged file
        QCOMPARE(d.damagedFiles().size(), 1);
        QCOMPARE(d.read(QStringLiteral("key01")), QString(3000, u'b'));
    }

    void startingFromWhatStillReads()
    {
        Damaged d(false, false);
        QStringList offered;
        pressWhenShown(QStringLiteral("使用仍能读出的"), &offered);
        QVERIFY(DamagedStoreDialog::recover(d.path, QStringLiteral("database disk image is "
                                                                   "malformed")));
        QCOMPARE(offered.size(), 2); // no copy to offer
        QCOMPARE(d.damagedFiles().size(), 1);
        QCOMPARE(d.read(QStringLiteral("key00")), QString(3000, u'a'));
    }

    void quittingChangesNothing()
    {
        Damaged d(true, false);
        QFile file(d.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QStringList offered;
        pressWhenShown(QStringLiteral("退出"), &offered);
        QVERIFY(!DamagedStoreDialog::recover(d.path, QStringLiteral("malformed")));
        QCOMPARE(offered.size(), 3);
        QVERIFY(d.damagedFiles().isEmpty());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QFile::exists(d.path + QStringLiteral(".salvaged")));
    }
};

HOURBLOOM_TEST_MAIN(TestDamagedStore, QApplication)
#include "TestDamagedStore.moc"
