#include "TestMain.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"
#include "core/store/StorageKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

using namespace hourbloom;

namespace {

constexpr int kills = 200;

// Starts the writer, lets it write for a random moment, and kills it without warning.
void killMidWrite(const QString& mode, const QString& store, QRandomGenerator& random)
{
    QProcess writer;
    writer.start(QStringLiteral(HOURBLOOM_CRASH_WRITER), {mode, store});
    QVERIFY(writer.waitForStarted());
    // At least one line: it has opened the store and written once.
    QVERIFY(writer.waitForReadyRead(10'000));
    QThread::msleep(random.bounded(1, 40));
    ::kill(pid_t(writer.processId()), SIGKILL);
    QVERIFY(writer.waitForFinished());
}

QString integrity(const QString& path)
{
    QString error;
    auto db = SqliteDatabase::open(path, &error);
    if (!db) {
        return error;
    }
    auto check = db->prepare("PRAGMA integrity_check", &error);
    if (!check || !check->step()) {
        return error.isEmpty() ? QStringLiteral("no answer") : error;
    }
    return check->columnText(0);
}

} // namespace

// A writer killed at any moment leaves the store whole: it opens, passes
// SQLite's integrity check, and every key holds a whole text of one write.
class TestCrashSafety final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWhileWritingTheLists()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.sqlite3"));
        QRandomGenerator random(20261216);
        int torn = 0;
        for (int i = 0; i < kills; ++i) {
            killMidWrite(QStringLiteral("lists"), path, random);
            QCOMPARE(integrity(path), QStringLiteral("ok"));
            const ManualClock clock(0);
            QString error;
            auto store = KeyValueStore::open(path, clock, &error);
            QVERIFY2(store, qPrintable(error));
            std::optional<qint64> generation;
            for (const QString& key :
                 {StorageKeys::ACTIVITY, StorageKeys::TODO, StorageKeys::SCHEDULE}) {
                const StoreRead read = store->read(key);
                const QJsonDocument list = QJsonDocument::fromJson(read.utf8.value_or(""));
                if (!list.isArray() || list.array().isEmpty()) {
                    ++torn;
                    continue;
                }
                // The three lists of one write, and each record of the same write.
                const QJsonArray records = list.array();
                const qint64 first = qint64(records.first()[u"generation"].toDouble());
                for (const QJsonValue& record : records) {
                    torn += qint64(record[u"generation"].toDouble()) != first;
                }
                torn += generation && *generation != first;
                generation = first;
            }
        }
        QCOMPARE(torn, 0);
    }

    void killedWhileTheHomePageSaves()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.sqlite3"));
        QRandomGenerator random(20261217);
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false"));
        for (int i = 0; i < kills; ++i) {
            killMidWrite(QStringLiteral("controller"), path, random);
            QCOMPARE(integrity(path), QStringLiteral("ok"));
            QString error;
            auto context =
                AppContext::open(path, std::make_unique<ManualClock>(1'765'800'000'000), &error);
            QVERIFY2(context, qPrintable(error));
            HomePage home(*context);
            const HomeLists& lists = home.lists();
            QVERIFY(lists.loadError().isEmpty());
            // Every todo's activity was written with it.
            for (const Todo& todo : lists.todos()) {
                bool found = false;
                for (const Activity& a : lists.activities()) {
                    found |= a.id.optional() == todo.activityId.optional();
                }
                QVERIFY(found);
            }
            QVERIFY(context->store().keptAside().isEmpty());
        }
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestCrashSafety)
#include "TestCrashSafety.moc"
