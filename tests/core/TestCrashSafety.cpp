#include "TestMain.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomeController.h"
#include "core/store/JsonStorage.h"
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
// Each start of the window takes a while: fewer kills, each after a longer run.
constexpr int windowKills = 40;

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
            HomeController home(*context);
            QVERIFY(home.loadError().isEmpty());
            // Every todo's activity was written with it.
            for (const Todo& todo : home.todos()) {
                bool found = false;
                for (const Activity& a : home.activities()) {
                    found |= a.id.optional() == todo.activityId.optional();
                }
                QVERIFY(found);
            }
            QVERIFY(context->store().keptAside().isEmpty());
        }
    }

    // The home page used by keyboard and mouse (titles typed into the sheet,
    // pomodoros ticked in the day's table) on a disk that fills up and is
    // freed again, killed at random moments: the store stays whole, every
    // text is JSON, and every round the page said was saved is there.
    void killedWhileTypingAndTickingOnAFillingDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.sqlite3"));
        QRandomGenerator random(20261218);
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false"));
        QMap<int, int> savedUpTo; // run → the last round said to be saved
        int unsavedRounds = 0;
        for (int run = 0; run < windowKills; ++run) {
            QProcess writer;
            writer.start(QStringLiteral(HOURBLOOM_GUI_CRASH_WRITER),
                         {path, QString::number(run), QString::number(256 * 1024)});
            QVERIFY(writer.waitForStarted());
            QVERIFY(writer.waitForReadyRead(30'000));
            QThread::msleep(random.bounded(50, 1500));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
                if (line.startsWith("saved ")) {
                    savedUpTo[run] = line.mid(6).toInt();
                } else if (line.startsWith("unsaved ")) {
                    ++unsavedRounds;
                }
            }

            QCOMPARE(integrity(path), QStringLiteral("ok"));
            QString error;
            auto context =
                AppContext::open(path, std::make_unique<ManualClock>(1'765'800'000'000), &error);
            QVERIFY2(context, qPrintable(error));
            const auto entries = context->store().readAll(&error);
            QVERIFY2(entries, qPrintable(error));
            for (const auto& [key, text] : *entries) {
                QVERIFY2(json::parse(QString::fromUtf8(text)), qPrintable(key));
            }
            QVERIFY(context->store().keptAside().isEmpty());
            HomeController home(*context);
            QVERIFY(home.loadError().isEmpty());
            QHash<QString, qint64> activityOf;
            for (const Activity& a : home.activities()) {
                activityOf.insert(a.title.valueOr(QString()), a.id.valueOr(0));
            }
            QHash<qint64, qint64> ticksOf;
            for (const Todo& todo : home.todos()) {
                for (qint64 done : todo.realPomo.valueOr({})) {
                    ticksOf[todo.activityId.valueOr(0)] += done;
                }
            }
            for (auto it = savedUpTo.cbegin(); it != savedUpTo.cend(); ++it) {
                for (int round = 0; round <= it.value(); ++round) {
                    const QString title = QStringLiteral("%1-%2").arg(it.key()).arg(round);
                    QVERIFY2(activityOf.contains(title),
                             qPrintable(title + QStringLiteral(" was lost")));
                    QVERIFY2(ticksOf.value(activityOf.value(title)) >= 1,
                             qPrintable(title + QStringLiteral("'s tick was lost")));
                }
            }
        }
        // The disk did fill up, and saving worked between.
        int savedRounds = 0;
        for (int last : std::as_const(savedUpTo)) {
            savedRounds += last + 1;
        }
        qInfo("%d kills; %d rounds said saved and found whole; %d rounds unsaved (disk full)",
              windowKills, savedRounds, unsavedRounds);
        QVERIFY(unsavedRounds > 0);
        QVERIFY(savedRounds > 0);
    }
};

HOURBLOOM_CORE_TEST_MAIN(TestCrashSafety)
#include "TestCrashSafety.moc"
