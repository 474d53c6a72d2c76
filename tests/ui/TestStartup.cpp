/*
 * Starts the built executable as a child process and judges it from outside: by its exit code,
 * what it prints, the pictures and JSON files it writes, and the data left on disk. The
 * environment given to each child points the data and runtime folders into two temporary
 * directories that last as long as the test object. Tests prepare and inspect the same data file
 * by opening it in their own process. The app's data folder is wiped before each test function,
 * whereas other files in the temporary home stay.
 */
#include "DamagedFiles.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/common/Clock.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace hourbloom;

namespace {

// Serves as both user id and group id, for the child process and for the files handed to it; on
// Linux 65534 is by custom the account without rights.
constexpr uid_t nobody = 65534;

// An exitCode of -1 stands for a child that crashed or was killed, so it cannot be mistaken for a
// code the tests expect, such as 0, 1, 2 or 101.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

// Drives the real executable the way a user or a script would.
class TestStartup final : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_runtime; // private to the user, as the real one

    QString dataFile() const
    {
        return m_home.filePath(QStringLiteral("com.hourbloom.app/hourbloom.sqlite3"));
    }

    // The order matters: the extra variables override those of the system, and both folders are
    // set after them, so neither source can lead a child to the user's real data. The platform
    // becomes offscreen only when neither names one.
    QProcessEnvironment environment(const QProcessEnvironment& extra) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : extra.keys()) {
            environment.insert(name, extra.value(name));
        }
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        return environment;
    }

    // `asOther`: as a user without rights here when the test runs as root
    // (for whom permissions mean nothing), else as the test's own user.
    Run run(const QStringList& arguments, const QProcessEnvironment& extra = {},
            bool asOther = false)
    {
        QProcess process;
        process.setProcessEnvironment(environment(extra));
        if (asOther && ::geteuid() == 0) {
            // Runs in the child between fork and exec. The group has to go first, since a process
            // that has given up root may no longer change its group. If either call fails, the
            // child leaves with 126 instead of running on as root.
            process.setChildProcessModifier([] {
                if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
                    ::_exit(126);
                }
            });
        }
        process.start(QStringLiteral(HOURBLOOM_BINARY), arguments);
        // A child that hangs is killed after 60 seconds; the second wait collects it, so its exit
        // status is known when it is read below.
        if (!process.waitForFinished(60'000)) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

    // Opens the data file in the test's own process and lets go of it on return. A store that does
    // not open gives no value, and the reason is dropped.
    std::optional<QString> stored(const QString& key)
    {
        ManualClock clock;
        QString error;
        auto store = KeyValueStore::open(dataFile(), clock, &error);
        return store ? storedText(*store, key) : std::nullopt;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so store, lock and backups
    // start from nothing. Files beside the folder in m_home survive.
    void init() { QDir(m_home.filePath(QStringLiteral("com.hourbloom.app"))).removeRecursively(); }

    void noLibraryIsLookedForInTheCurrentFolder()
    {
        // An empty run path entry makes the loader search the current folder,
        // where anyone could leave a library.
        QProcessEnvironment debug;
        // Makes the glibc loader print on the standard error where it looks for libraries and
        // which file each search path came from.
        debug.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
        const Run result = run({QStringLiteral("--version")}, debug);
        QCOMPARE(result.exitCode, 0);
        const QString binary = QFileInfo(QStringLiteral(HOURBLOOM_BINARY)).fileName();
        for (const QString& line : result.err.split(QLatin1Char('\n'))) {
            // Stricter than a search for an empty entry: a run path of the executable's own fails
            // the test, whatever it holds. Lines naming other files pass, since a library may
            // carry a run path itself. Both spellings are needed, as "RPATH" does not occur inside
            // "RUNPATH".
            const bool ownRunPath = (line.contains(QLatin1String("RUNPATH from file")) ||
                                     line.contains(QLatin1String("RPATH from file"))) &&
                                    line.contains(binary);
            QVERIFY2(!ownRunPath, qPrintable(line));
        }
    }

    void printsItsVersion()
    {
        const Run result = run({QStringLiteral("--version")});
        QCOMPARE(result.exitCode, 0);
        // The whole output is compared, so a new version number has to be entered here too.
        QCOMPARE(result.out.trimmed(), QStringLiteral("hourbloom 0.3.2"));
    }

    void firstStartWritesTheSettingsAndDrawsTheWindow()
    {
        const QString shot = m_home.filePath(QStringLiteral("shot.png"));
        const Run result = run({QStringLiteral("--screenshot"), shot});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QFile png(shot);
        QVERIFY(png.open(QIODevice::ReadOnly));
        // 24 bytes just reach the size: 8 of signature, 4 of chunk length, 4 for the name IHDR,
        // then the width at 16 and the height at 20, both big-endian.
        const QByteArray header = png.read(24);
        QVERIFY(header.startsWith("\x89PNG"));
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 16), 1000u);
        QCOMPARE(qFromBigEndian<quint32>(header.constData() + 20), 600u);

        // The child has ended, so what it stored can be read. The 16 members and the seven named
        // below make the 23 counted; a setting that is added changes that number.
        const auto settings = stored(QStringLiteral("globalSettings"));
        QVERIFY(settings);
        const QJsonObject record = QJsonDocument::fromJson(settings->toUtf8()).object();
        QCOMPARE(record.value(QStringLiteral("durations"))
                     .toObject()
                     .value(QStringLiteral("workDuration")),
                 QJsonValue(25));
        // The 16 members, "desktopNotifications", "language", "theme", "welcomeClosed",
        // "tickOffer", "lastDesktopScheme" (none seen here) and "awayMinutes".
        QCOMPARE(record.size(), 23);
        QCOMPARE(record.value(QStringLiteral("awayMinutes")), QJsonValue(5));
        QCOMPARE(record.value(QStringLiteral("lastDesktopScheme")), QJsonValue(QString()));
        QCOMPARE(record.value(QStringLiteral("tickOffer")), QJsonValue(true));
        // The tag catalogue starts with its six defaults.
        QCOMPARE(QJsonDocument::fromJson(stored(QStringLiteral("tag"))->toUtf8()).array().size(),
                 6);
    }

    void opensTheRequestedPage_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("settings") << QStringLiteral("settings") << 0;
        QTest::newRow("statistics with a slash") << QStringLiteral("/statistics") << 0;
        QTest::newRow("help") << QStringLiteral("help") << 0;
        QTest::newRow("no such page") << QStringLiteral("calendar") << 2;
    }
    void opensTheRequestedPage()
    {
        QFETCH(QString, route);
        const Run result = run({QStringLiteral("--route"), route, QStringLiteral("--screenshot"),
                                m_home.filePath(QStringLiteral("page.png"))});
        // Takes the expected code from the row's column of that name. Code 2 means a page that
        // does not exist, and the message has to repeat the route asked for.
        QTEST(result.exitCode, "exitCode");
        if (result.exitCode == 2) {
            QVERIFY(result.err.contains(QStringLiteral("there is no page at calendar")));
        }
    }

    // A layout can be looked at in any size; a size it cannot take is refused.
    void opensTheWindowAtTheSizeAsked_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("small") << QStringLiteral("800x500") << 0;
        QTest::newRow("large") << QStringLiteral("1600x1000") << 0;
        QTest::newRow("too small") << QStringLiteral("100x100") << 2;
        QTest::newRow("not a size") << QStringLiteral("wide") << 2;
        // Qt's number parsing accepts a leading plus, so this row holds the option to plain
        // digits.
        QTest::newRow("a sign") << QStringLiteral("+800x500") << 2;
        // The width is too large for a 64-bit integer and has to be refused, not wrapped to
        // something that fits.
        QTest::newRow("huge") << QStringLiteral("99999999999999999999x500") << 2;
    }
    void opensTheWindowAtTheSizeAsked()
    {
        QFETCH(QString, size);
        const QString shot = m_home.filePath(QStringLiteral("sized.png"));
        // The home outlives each row: a picture left by an earlier one would break the check for a
        // missing file, or be measured in place of a new one.
        QFile::remove(shot);
        const Run result =
            run({QStringLiteral("--window-size"), size, QStringLiteral("--screenshot"), shot});
        QTEST(result.exitCode, "exitCode");
        if (result.exitCode != 0) {
            QVERIFY(result.err.contains(QStringLiteral("--window-size takes")));
            QVERIFY(!QFile::exists(shot));
            return;
        }
        QFile png(shot);
        QVERIFY(png.open(QIODevice::ReadOnly));
        const QByteArray header = png.read(24);
        QVERIFY(header.startsWith("\x89PNG"));
        const quint32 width = qFromBigEndian<quint32>(header.constData() + 16);
        const quint32 height = qFromBigEndian<quint32>(header.constData() + 20);
        // Puts the measured size back into the form of the option, such as "800x500", so the
        // picture must match it pixel for pixel.
        QCOMPARE(QString::number(width) + u'x' + QString::number(height), size);
    }

    void exportAndImportFromTheCommandLine()
    {
        const QString file = m_home.filePath(QStringLiteral("backup.json"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The values are strings, as the store keeps text: the count is "12", and the tag list is
        // JSON packed into a string, hence the escaped quotes.
        out.write(
            QJsonDocument(QJsonObject{{QStringLiteral("globalPomoCount"), QStringLiteral("12")},
                                      {QStringLiteral("tag"),
                                       QStringLiteral("[{\"id\":1,\"name\":\"学习\"}]")}})
                .toJson());
        out.close();

        // init() has removed the data folder, so the import must also work where there is no store
        // yet.
        Run result = run({QStringLiteral("--import-data"), file});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(result.out.contains(QStringLiteral("kept in")));
        QCOMPARE(stored(QStringLiteral("globalPomoCount")), QStringLiteral("12"));

        const QString exported = m_home.filePath(QStringLiteral("exported.json"));
        result = run({QStringLiteral("--export-data"), exported});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QFile in(exported);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(in.readAll()).object();
        QCOMPARE(object.value(QStringLiteral("tag")).toString(),
                 QStringLiteral("[{\"id\":1,\"name\":\"学习\"}]"));
    }

    void aBadImportIsRefusedAndChangesNothing()
    {
        ManualClock clock;
        QString error;
        {
            // The block ends the test's hold on the store before the child starts on the same
            // file.
            auto store = KeyValueStore::open(dataFile(), clock, &error);
            QVERIFY(store &&
                    store->set(QStringLiteral("globalPomoCount"), QStringLiteral("5")).ok());
        }
        const QString file = m_home.filePath(QStringLiteral("bad.json"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // A bare number where the import above has a string. The stored 5 has to outlast the
        // refusal.
        out.write("{\"globalPomoCount\": 99}");
        out.close();
        const Run result = run({QStringLiteral("--import-data"), file});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("import refused, nothing was changed")),
                 qPrintable(result.err));
        QCOMPARE(stored(QStringLiteral("globalPomoCount")), QStringLiteral("5"));
        // Nor is a copy made, which would push an older one out.
        QCOMPARE(QDir(m_home.filePath(QStringLiteral("com.hourbloom.app/backups")))
                     .entryList(QDir::Files | QDir::Hidden),
                 QStringList{});
    }

    // The disk fills during an export: it says so, exits 1, and the export
    // made before under that name stays.
    void aFailedExportKeepsThePreviousFile()
    {
        ManualClock clock;
        QString error;
        {
            auto store = KeyValueStore::open(dataFile(), clock, &error);
            // 300,000 characters are well above the 65,536 bytes a file may reach in the child
            // below, so the export cannot fit.
            QVERIFY(store && store->set(QStringLiteral("activitySheet"), QString(300'000, u'x')));
        }
        const QString file = m_home.filePath(QStringLiteral("backup.json"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("{\"tag\": \"[]\"}");
        out.close();
        QProcess process;
        process.setProcessEnvironment(environment({}));
        // Both the ignored signal and the limit carry over exec into the program. At its default,
        // SIGXFSZ would kill the child at the first write past the limit, and it could report
        // nothing.
        process.setChildProcessModifier([] {
            // Room for 64 KiB more in any file: a write past it fails (EFBIG).
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 64 * 1024;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        process.start(QStringLiteral(HOURBLOOM_BINARY), {QStringLiteral("--export-data"), file});
        QVERIFY(process.waitForFinished(60'000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(QStringLiteral("export failed: cannot write")), qPrintable(err));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("{\"tag\": \"[]\"}"));
    }

    // A file that must not be written is refused before anything is: the
    // reason on the standard error, the file as it was.
    void aStoreItCannotUseStopsTheStart_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<bool>("zeroKeptRoot");
        QTest::addColumn<QString>("told");
        QTest::newRow("written by a newer version")
            << QByteArray("UPDATE meta SET value = '2' WHERE name = 'schema_version'") << false
            << QStringLiteral("newer version");
        // Text that is no whole number must not pass for version 2; the message has to quote it as
        // it stands.
        QTest::newRow("a version of no known kind")
            << QByteArray("UPDATE meta SET value = '2.0' WHERE name = 'schema_version'") << false
            << QStringLiteral("\"2.0\"");
        QTest::newRow("a damaged page that a start would not read")
            << QByteArray() << true << QStringLiteral("damaged");
    }
    void aStoreItCannotUseStopsTheStart()
    {
        QFETCH(QByteArray, sql);
        ManualClock clock;
        damaged::writeStore(dataFile(), clock);
        // An empty statement marks the row that damages a page instead. The store opened here goes
        // at the end of the block, before the file's bytes are hashed.
        if (!sql.isEmpty()) {
            QString error;
            auto store = KeyValueStore::open(dataFile(), clock, &error);
            QVERIFY(store && store->database().exec(sql.constData()));
        }
        QFETCH(bool, zeroKeptRoot);
        if (zeroKeptRoot) {
            // SQLite counts pages from 1, so page 5 starts at 4 times the page size. The first
            // byte of a b-tree page gives its kind, and 0 is not a valid one.
            damaged::overwrite(
                dataFile(), (damaged::rootPage(dataFile(), "kept_aside") - 1) * damaged::pageSize,
                QByteArray(1, 0));
        }
        // Taken after the damage and before the start, so a change the child makes to the data
        // file shows at the end.
        const QByteArray before = damaged::hashOf(dataFile());
        const Run result =
            run({QStringLiteral("--screenshot"), m_home.filePath(QStringLiteral("x.png"))});
        QCOMPARE(result.exitCode, 101);
        QVERIFY2(result.err.contains(
                     QStringLiteral("the application context failed during its creation")),
                 qPrintable(result.err));
        QFETCH(QString, told);
        QVERIFY2(result.err.contains(told), qPrintable(result.err));
        QCOMPARE(damaged::hashOf(dataFile()), before);
    }

    // What still reads of a damaged store can be exported; the store stays as it is.
    void exportWhatStillReads()
    {
        ManualClock clock;
        damaged::writeStore(dataFile(), clock);
        const qint64 size = QFileInfo(dataFile()).size();
        // Rounds the middle of the file down to a multiple of 4096, then fills three such blocks.
        // For 100,000 bytes, half is 50,000 and the damage begins at 49,152, which is 12 times
        // 4096.
        damaged::overwrite(dataFile(), (size / 2) & ~qint64(4095), QByteArray(3 * 4096, '\xff'));
        const QByteArray before = damaged::hashOf(dataFile());
        const QString file = m_home.filePath(QStringLiteral("salvaged.json"));

        // Without the option, a damaged store gives no file at all rather than a partial one, and
        // the message names the option.
        Run result = run({QStringLiteral("--export-data"), file});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("--salvage")), qPrintable(result.err));
        QVERIFY(!QFile::exists(file));

        result = run({QStringLiteral("--export-data"), file, QStringLiteral("--salvage")});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(result.out.contains(QStringLiteral("that still read")));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QJsonObject object = QJsonDocument::fromJson(in.readAll()).object();
        // The value of key00 has to come out whole, while the total must stay under 60 entries.
        QCOMPARE(object.value(QStringLiteral("key00")).toString(), damaged::valueOf(0));
        QVERIFY(object.size() < 60);
        QCOMPARE(damaged::hashOf(dataFile()), before);
    }

    // A data folder that cannot be written (a mounted backup, a share) is
    // still read for an export.
    void exportFromAFolderThatCannotBeWritten()
    {
        ManualClock clock;
        {
            QString error;
            auto store = KeyValueStore::open(dataFile(), clock, &error);
            QVERIFY(store && store->set(QStringLiteral("tag"), QStringLiteral("[1]")).ok());
        }
        const QString folder = QFileInfo(dataFile()).path();
        QTemporaryDir out;
        for (const QString& path : {m_home.path(), folder, dataFile(), out.path()}) {
            // An ordinary user may not give files away, so a failed chown counts only when the
            // test runs as root.
            QVERIFY(::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0 ||
                    ::geteuid() != 0);
            QVERIFY(::chmod(QFile::encodeName(path).constData(),
                            path == dataFile() ? 0644 : 0755) == 0);
        }
        // The folder can be read and entered, but nothing can be created in it, neither a lock nor
        // SQLite's log. This has to follow the loop, which sets the folder to 0755.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        // An ordinary user could not delete the folder's entries without write permission, so the
        // guard gives it back, on an early return too.
        const auto writable =
            qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
        const QString file = out.filePath(QStringLiteral("e.json"));
        const Run result = run({QStringLiteral("--export-data"), file}, {}, true);
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(in.readAll()).object().value(QStringLiteral("tag")),
                 QJsonValue(QStringLiteral("[1]")));
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList{QStringLiteral("hourbloom.sqlite3")});
    }

    // Saves in the log after a part that cannot be read are not dropped
    // silently: the log is copied aside first, and the start says so.
    void aBrokenLogIsKeptAndSaid()
    {
        ManualClock clock;
        damaged::writeStore(dataFile(), clock, 3);
        const QString log = dataFile() + QStringLiteral("-wal");
        // Skips the log's header, the 24 bytes that head the first frame and 200 bytes of its
        // page. SQLite checks frames with a running checksum and stops at the first that fails, so
        // this one byte puts all three saves out of reach.
        damaged::overwrite(log, damaged::logHeaderSize + 24 + 200, QByteArray(1, '\x5a'));
        // Read before the start, which may change the log; the copy set aside is compared with
        // these bytes.
        const QByteArray bytes = damaged::bytesOf(log);
        const Run result =
            run({QStringLiteral("--screenshot"), m_home.filePath(QStringLiteral("x.png"))});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY2(result.err.contains(QStringLiteral("3 saves in the log")), qPrintable(result.err));
        const QStringList copies =
            QDir(QFileInfo(dataFile()).path())
                .entryList({QStringLiteral("hourbloom.sqlite3-wal.damaged-*")});
        QCOMPARE(copies.size(), 1);
        QCOMPARE(damaged::bytesOf(QFileInfo(dataFile()).dir().filePath(copies.first())), bytes);
    }

    // A data folder restored or moved from another machine opens when asked,
    // and is never taken from another machine without asking.
    void aLockFromAnotherMachine()
    {
        // No store is opened in this test, so the folder that init() removed has to be made here.
        QVERIFY(QDir().mkpath(QFileInfo(dataFile()).path()));
        QFile lock(QFileInfo(dataFile()).dir().filePath(QStringLiteral("hourbloom.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A process id, a program and a host, a line each. Whether process 4242 still runs on
        // another host cannot be told from here, so the lock must not be taken for a dead one.
        lock.write("4242\nhourbloom\nfar-away-host\n");
        lock.close();
        const QString shot = m_home.filePath(QStringLiteral("locked.png"));
        Run result = run({QStringLiteral("--screenshot"), shot});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral("\"far-away-host\"")), qPrintable(result.err));
        QVERIFY(result.err.contains(QStringLiteral("--force-unlock")));
        QVERIFY(!QFile::exists(shot));
        result = run({QStringLiteral("--screenshot"), shot, QStringLiteral("--force-unlock")});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(QFile::exists(shot));
    }

    // A second start never writes the data of the first: it brings the
    // running window forward and leaves; an import is refused meanwhile.
    void oneHourbloomPerDataFolder()
    {
        QProcessEnvironment logged;
        // The line awaited from the first process is an info message of this category. It is read
        // through readAll(), which gets the standard error too because the channels are merged.
        logged.insert(QStringLiteral("QT_LOGGING_RULES"),
                      QStringLiteral("hourbloom.instance.info=true"));
        QProcess first;
        first.setProcessEnvironment(environment(logged));
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QStringLiteral(HOURBLOOM_BINARY), {});
        QVERIFY(first.waitForStarted());
        // Ends the first process even when a check fails and returns early; after the kill near
        // the end of the test it finds nothing left to stop.
        const auto stop = qScopeGuard([&] {
            first.kill();
            first.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(stored(QStringLiteral("globalSettings")).has_value(), 120'000);
        const auto settings = stored(QStringLiteral("globalSettings"));

        Run second = run({});
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QVERIFY2(second.out.contains(QStringLiteral("already running")), qPrintable(second.out));
        QString firstLog;
        // The macro evaluates the expression again on each try. readAll() empties the buffer, so
        // the pieces are gathered in firstLog, and a message split over two reads is still found.
        QTRY_VERIFY_WITH_TIMEOUT(
            (firstLog += QString::fromLocal8Bit(first.readAll()))
                .contains(QStringLiteral("Another start asked for the window")),
            10'000);
        QCOMPARE(first.state(), QProcess::Running);

        const QString file = m_home.filePath(QStringLiteral("while-running.json"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // An object with one string value, the form an import takes, so the refusal comes from the
        // running window and not from the content.
        out.write(R"({"globalSettings":"{}"})");
        out.close();
        const Run import = run({QStringLiteral("--import-data"), file});
        QCOMPARE(import.exitCode, 1);
        QVERIFY2(import.err.contains(QStringLiteral("Hourbloom is running")),
                 qPrintable(import.err));
        // A screenshot cannot be handed to the running window and exits with 1, where the plain
        // second start above left with 0.
        const Run shot =
            run({QStringLiteral("--screenshot"), m_home.filePath(QStringLiteral("s.png"))});
        QCOMPARE(shot.exitCode, 1);
        QCOMPARE(stored(QStringLiteral("globalSettings")), settings);

        // An export reads beside the running window.
        const Run exported =
            run({QStringLiteral("--export-data"), m_home.filePath(QStringLiteral("e.json"))});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));

        // A lock left by a process that died is taken over.
        first.kill();
        QVERIFY(first.waitForFinished());
        // A killed process has no chance to remove its lock. Its id belongs to this host, where it
        // can be seen to be dead, so --force-unlock is not needed as it was for the other machine.
        const Run after =
            run({QStringLiteral("--screenshot"), m_home.filePath(QStringLiteral("a.png"))});
        QVERIFY2(after.exitCode == 0, qPrintable(after.err));
    }
};

// No application class is named here, unlike in the widget tests: the windows belong to the child
// processes.
HOURBLOOM_CORE_TEST_MAIN(TestStartup)
#include "TestStartup.moc"
