/*
 * Looks at a store file and its write-ahead log without changing either, and turns what it finds
 * into words for the user. checkLog reads the log's bytes itself, so it has to run before SQLite
 * touches the store; whyEmptyIsNotNew goes by file sizes and backup copies alone. look opens a
 * read-only connection and passes it to lookThrough, which queries the tables, the schema version
 * and, if asked, the structure. Nothing is kept between calls: the log and the backups folder are
 * derived from the store path each time. Failure texts are sorted by saysDamaged, so their wording
 * decides between a refusal and a mere "not looked".
 */
#include "core/store/StoreChecks.h"

#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/SqliteDatabase.h"
#include "core/store/WalFrames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace hourbloom::storecheck {

namespace {

// SQLite finds a log only under this exact name beside the database, so copies must follow it too.
QString logOf(const QString& storePath)
{
    return storePath + QStringLiteral("-wal");
}

QString backupsOf(const QString& storePath)
{
    return QDir(QFileInfo(storePath).absolutePath()).filePath(QStringLiteral("backups"));
}

// One copy of either kind proves that the store once had content.
bool hasCopies(const QString& storePath)
{
    const QString folder = backupsOf(storePath);
    return !autobackup::copies(folder, QStringLiteral("daily")).isEmpty() ||
           !autobackup::copies(folder, QStringLiteral("weekly")).isEmpty();
}

// A name beside `base` that nothing holds yet.
std::optional<QString> freeName(const QString& base)
{
    // Tries "x", then "x-2" up to "x-100"; with all of them taken the caller gets nothing and must
    // treat it as a failed copy.
    for (int n = 1; n <= 100; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        if (!QFileInfo::exists(name)) {
            return name;
        }
    }
    return std::nullopt;
}

} // namespace

LogCheck checkLog(const QString& storePath, const Clock& clock)
{
    const QString logPath = logOf(storePath);
    QFile log(logPath);
    if (!log.exists() || !log.open(QIODevice::ReadOnly)) {
        return {};
    }
    const wal::Scan scan = wal::scan(log);
    log.close();
    if (!scan.dropsCommits()) {
        return {};
    }
    // Local time to the second, so two copies made within one second share a stamp and differ only
    // by the number freeName adds.
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const std::optional<QString> copy = freeName(logPath + QStringLiteral(".damaged-") + stamp);
    // The sizes are compared because a copy that came out short would not preserve the lost saves.
    if (!copy || !QFile::copy(logPath, *copy) || QFileInfo(*copy).size() != log.size()) {
        if (copy) {
            // A partial copy must not stay behind, where it could pass for the whole log.
            QFile::remove(*copy);
        }
        return {QStringLiteral(
                    "the log %1 holds %2 saved changes after a part that fails its checksum, "
                    "which opening would drop, and it could not be copied aside; "
                    "nothing was opened (free some disk space and start again)")
                    .arg(logPath)
                    .arg(scan.lostCommits),
                std::nullopt};
    }
    // A null error with damage set means that opening may go on, since the saves SQLite will drop
    // are in the copy.
    return {QString(), LogDamage{*copy, scan.lostCommits}};
}

QString whyEmptyIsNotNew(const QString& storePath)
{
    // The size of a missing file is 0, so no log and an empty log are treated alike.
    if (QFileInfo(logOf(storePath)).size() > 0) {
        return QStringLiteral("%1 is empty, but its log %2 is not: the file was emptied and is "
                              "damaged")
            .arg(storePath, logOf(storePath));
    }
    if (hasCopies(storePath)) {
        return QStringLiteral("%1 is empty, but copies of it are in %2: the file was emptied and "
                              "is damaged")
            .arg(storePath, backupsOf(storePath));
    }
    return {};
}

Look lookThrough(SqliteDatabase& db, const QString& storePath, int knownVersion, bool quickCheck)
{
    // Damage said by SQLite refuses the file; any other failure only means
    // that it could not be looked at now.
    const auto failure = [&](const QString& reason) {
        const QString said = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
        return saysDamaged(said)
                   ? Look{QStringLiteral("%1 is damaged: %2").arg(storePath, said), {}}
                   : Look{{}, QStringLiteral("%1: %2").arg(storePath, said)};
    };
    QString error;
    auto tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                             "name IN ('meta', 'kv')",
                             &error);
    if (!tables) {
        return failure(error);
    }
    bool hasMeta = false;
    bool hasKeys = false;
    bool failed = false;
    // step returns false both at the last row and on an error; only `failed`, checked after the
    // loop, tells them apart.
    while (tables->step(&failed)) {
        const QString name = tables->columnText(0);
        hasMeta = hasMeta || name == u"meta";
        hasKeys = hasKeys || name == u"kv";
    }
    if (failed) {
        return failure(db.lastError());
    }
    // Drops the finished statement, so it holds nothing open during the queries below.
    tables.reset();
    // Without copies, a missing kv table is no reason to refuse: the file may be a store whose
    // tables were not made yet.
    if (!hasKeys && hasCopies(storePath)) {
        return {QStringLiteral("%1 holds no table of keys, but copies of it are in %2: the file "
                               "was emptied and is damaged")
                    .arg(storePath, backupsOf(storePath)),
                {}};
    }
    // A file with no meta table, or with no schema_version row in it, passes this step without a
    // version.
    if (hasMeta) {
        auto version = db.prepare("SELECT value FROM meta WHERE name = 'schema_version'", &error);
        if (!version) {
            return failure(error);
        }
        if (version->step(&failed)) {
            const QString text = version->columnText(0);
            // Nine digits at most keep toInt within range. Text of another form, such as "3a",
            // becomes 0 and is refused below as a version nobody writes; with knownVersion 3, "4"
            // is refused as newer and "3" passes.
            static const QRegularExpression whole(QStringLiteral("^[0-9]{1,9}$"));
            const int number = whole.match(text).hasMatch() ? text.toInt() : 0;
            if (number > knownVersion) {
                // A newer build wrote this file; touching it could lose what that build keeps.
                return {QStringLiteral(
                            "%1 was written by a newer version (schema %2, this build reads %3); "
                            "use that version, or start from a copy in %4")
                            .arg(storePath, text)
                            .arg(knownVersion)
                            .arg(backupsOf(storePath)),
                        {}};
            }
            if (number < 1) {
                return {QStringLiteral("%1 has the schema version \"%2\", which no version of "
                                       "Hourbloom writes; it is left as it is")
                            .arg(storePath, text),
                        {}};
            }
        } else if (failed) {
            return failure(db.lastError());
        }
    }
    // Comes last because it walks the whole file, while the checks above read a few rows. The
    // argument 1 stops it at the first problem, so one row holds the verdict.
    if (quickCheck) {
        auto check = db.prepare("PRAGMA quick_check(1)", &error);
        if (!check) {
            return failure(error);
        }
        if (!check->step(&failed)) {
            return failure(db.lastError());
        }
        // Refused directly, without saysDamaged: SQLite's description of a structural fault need
        // not contain the words looked for there.
        if (const QString verdict = check->columnText(0); verdict != u"ok") {
            return {QStringLiteral("%1 is damaged: %2").arg(storePath, verdict), {}};
        }
    }
    return {};
}

Look look(const QString& storePath, int knownVersion, bool quickCheck, bool immutable)
{
    QString error;
    auto db = SqliteDatabase::openReadOnly(storePath, &error, immutable);
    if (!db) {
        // The same split as in lookThrough: a file that is locked or unreadable is reported as not
        // looked at, not as damaged.
        return saysDamaged(error)
                   ? Look{QStringLiteral("%1 is damaged: %2").arg(storePath, error), {}}
                   : Look{{}, QStringLiteral("%1: %2").arg(storePath, error)};
    }
    return lookThrough(*db, storePath, knownVersion, quickCheck);
}

std::optional<QString> copyForReading(const QString& storePath, const QTemporaryDir& folder,
                                      QString* error)
{
    // The file name is kept and the folder must be valid and hold no file of that name, since
    // QFile::copy does not overwrite. `error` is written without a check, so it must not be null.
    const QString copy = folder.filePath(QFileInfo(storePath).fileName());
    if (!QFile::copy(storePath, copy)) {
        *error = QStringLiteral("cannot copy %1 for reading").arg(storePath);
        return std::nullopt;
    }
    // The newest saves may be in the log alone, so a log that exists but cannot be copied fails
    // the whole call; a missing one is fine.
    if (QFile::exists(logOf(storePath)) && !QFile::copy(logOf(storePath), logOf(copy))) {
        *error = QStringLiteral("cannot copy %1 for reading").arg(logOf(storePath));
        return std::nullopt;
    }
    return copy;
}

bool saysDamaged(const QString& reason)
{
    // The match is case-sensitive and covers SQLite's "file is not a database" and "database disk
    // image is malformed" as well as the messages built above. Recovery decides by it too, so
    // rewording a message can change what is done with the file.
    return reason.contains(QLatin1String("damaged")) ||
           reason.contains(QLatin1String("not a database")) ||
           reason.contains(QLatin1String("malformed")) || reason.contains(QLatin1String("corrupt"));
}

} // namespace hourbloom::storecheck
