/*
 * Checks the counts wal::scan reports on logs that real stores wrote into a temporary directory.
 * The log is read into memory, then one byte is flipped or the tail cut at an offset computed from
 * the frame layout. Each data row pairs such bytes with an Expected, and the test method scans
 * them through a QBuffer.
 */
#include "DamagedFiles.h"
#include "TestMain.h"
#include "core/common/Clock.h"
#include "core/store/KeyValueStore.h"
#include "core/store/WalFrames.h"

#include <QBuffer>
#include <QTemporaryDir>

using namespace hourbloom;

namespace {

struct Expected
{
    bool header;
    qint64 frames;
    qint64 valid;
    qint64 commits;
    // Commits behind the point where replay stops that still belong to the same log; leftovers
    // from before a restart do not count.
    qint64 lostCommits;
};

// Three saves, each its own transaction, as logs SQLite wrote: two frames each.
QByteArray threeSaves()
{
    QTemporaryDir dir;
    const ManualClock clock(1'765'800'000'000);
    const QString path = dir.filePath(QStringLiteral("s.sqlite3"));
    damaged::writeStore(path, clock, 3);
    return damaged::bytesOf(path + QStringLiteral("-wal"));
}

// Five saves checkpointed, then one more: SQLite starts the log over from its
// first frame with new salts, and the older frames stay behind it.
QByteArray startedOver()
{
    QTemporaryDir dir;
    const ManualClock clock(1'765'800'000'000);
    const QString path = dir.filePath(QStringLiteral("s.sqlite3"));
    damaged::writeStore(path, clock);
    QString error;
    auto store = KeyValueStore::open(path, clock, &error);
    for (int i = 0; i < 5; ++i) {
        (void)store->set(QStringLiteral("k%1").arg(i), QStringLiteral("[]"));
    }
    (void)store->database().exec("PRAGMA wal_checkpoint(PASSIVE)");
    (void)store->set(QStringLiteral("after"), QStringLiteral("[]"));
    // Closing the last connection would normally checkpoint and delete the log; this setting keeps
    // it on disk to be read below.
    sqlite3_db_config(store->database().handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    store.reset();
    return damaged::bytesOf(path + QStringLiteral("-wal"));
}

QByteArray changed(QByteArray bytes, qint64 at)
{
    bytes[at] = char(bytes[at] ^ 0x5a);
    return bytes;
}

qint64 frame(int index)
{
    return damaged::logHeaderSize + index * damaged::frameSize;
}

} // namespace

Q_DECLARE_METATYPE(Expected)

class TestWalFrames final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatSqliteWillReplay_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<Expected>("expected");
        const QByteArray saves = threeSaves();
        // The offsets below rely on exactly six frames, with the commits in frames 1, 3 and 5,
        // counted from 0.
        QCOMPARE(saves.size(), frame(6));
        QTest::newRow("whole") << saves << Expected{true, 6, 6, 3, 0};
        // Checksums run on from frame to frame, so one bad byte in frame 0 stops replay there and
        // loses all three commits.
        QTest::newRow("a page broken before later commits")
            << changed(saves, frame(0) + 24 + 300) << Expected{true, 6, 0, 0, 3};
        // Frames 0 and 1 hold the first save; the commits in 3 and 5 are lost.
        QTest::newRow("a broken frame header in the middle")
            << changed(saves, frame(2) + 2) << Expected{true, 6, 2, 1, 2};
        QTest::newRow("the header broken: SQLite reads none of it")
            << changed(saves, 20) << Expected{false, 6, 0, 0, 3};
        // A killed writer: its last frame cut short, or its commit frame's
        // header written and its page not.
        QTest::newRow("cut inside the last frame")
            << saves.left(saves.size() - 1000) << Expected{true, 5, 5, 2, 0};
        // The broken frame is itself the last commit and nothing follows it, so it counts as
        // unfinished, not lost.
        QTest::newRow("the last commit's page not written")
            << changed(saves, frame(5) + 24 + 8) << Expected{true, 6, 5, 2, 0};
        const QByteArray over = startedOver();
        QVERIFY(over.size() > frame(4));
        // Only the new save's two frames pass; the rest carry the old salts, so their commits are
        // not reported as lost.
        QTest::newRow("frames left from before the log started over")
            << over << Expected{true, (over.size() - 32) / damaged::frameSize, 2, 1, 0};
        QTest::newRow("too short for a header") << saves.left(31) << Expected{false, 0, 0, 0, 0};
        QTest::newRow("not a log") << QByteArray(9000, 'x') << Expected{false, 0, 0, 0, 0};
    }
    void whatSqliteWillReplay()
    {
        QFETCH(QByteArray, log);
        QFETCH(Expected, expected);
        QBuffer device(&log);
        QVERIFY(device.open(QIODevice::ReadOnly));
        const wal::Scan scan = wal::scan(device);
        QCOMPARE(scan.header, expected.header);
        QCOMPARE(scan.frames, expected.frames);
        QCOMPARE(scan.valid, expected.valid);
        QCOMPARE(scan.commits, expected.commits);
        QCOMPARE(scan.lostCommits, expected.lostCommits);
        QCOMPARE(scan.dropsCommits(), expected.lostCommits > 0);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestWalFrames)
#include "TestWalFrames.moc"
