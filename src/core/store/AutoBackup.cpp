/*
 * Keeps compressed copies of the SQLite store in rotating daily, weekly and import sets, and
 * unpacks one again on restore. A copy is taken with SQLite's backup interface into a scratch
 * file, gzipped under a temporary name, synced and then renamed. Old copies of the same kind are
 * pruned after a new one has succeeded, so a failed backup costs no earlier one. The file names
 * hold all the state: they tell which copies are due, which are oldest and which names are taken.
 */
#include "core/store/AutoBackup.h"

#include "core/common/Clock.h"
#include "core/store/DiskSync.h"
#include "core/store/SqliteDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <sqlite3.h>
#include <zlib.h>

namespace hourbloom::autobackup {

namespace {

const QString suffix = QStringLiteral(".sqlite3.gz");

// The store, page by page, into a new file: one consistent snapshot while
// the program goes on writing.
StoreResult copyStore(sqlite3* source, const QString& target)
{
    // A scratch file left by an interrupted run must not become the base of the new copy.
    QFile::remove(target);
    QString error;
    auto copy = SqliteDatabase::open(target, &error);
    if (!copy) {
        return StoreResult::failure(error);
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy->handle(), "main", source, "main");
    if (!backup) {
        // SQLite reports a failed start on the destination connection, so the text is read from
        // there.
        return StoreResult::failure(copy->lastError());
    }
    // -1 copies all remaining pages in a single step, and SQLITE_DONE is the result that means the
    // copy is complete.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Must run even after a failed step, as it releases the backup. A busy or locked step does not
    // show in its result, so both codes are checked and the step's code is reported when this one
    // is OK.
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        return StoreResult::failure(
            QString::fromUtf8(sqlite3_errstr(finished != SQLITE_OK ? finished : stepped)));
    }
    return {};
}

StoreResult gzipFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return StoreResult::failure(in.errorString());
    }
    // The extra ending keeps an unfinished file out of the pattern that copies() lists.
    const QString partial = target + QStringLiteral(".part");
    gzFile out = gzopen(QFile::encodeName(partial).constData(), "wb6");
    if (!out) {
        return StoreResult::failure(QStringLiteral("cannot write %1").arg(partial));
    }
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // An empty read before the end is a read error; without this test the loop would never
        // finish. A short gzwrite also counts as failure.
        ok = !chunk.isEmpty() &&
             gzwrite(out, chunk.constData(), unsigned(chunk.size())) == int(chunk.size());
    }
    // gzclose stands first so that it runs even after a failed write: it flushes the last
    // compressed data and frees the handle.
    ok = gzclose(out) == Z_OK && ok;
    // Whole and on the disk, or not at all: a copy cut short never stands
    // under its name, where it would push a good one out of the rotation.
    QFile written(partial);
    // ReadWrite opens the file without emptying it, which WriteOnly alone would do.
    ok = ok && written.open(QIODevice::ReadWrite) && syncToDisk(written);
    written.close();
    // QFile::rename does not replace an existing file, so callers must pass a name not yet taken.
    ok = ok && QFile::rename(partial, target);
    if (!ok) {
        QFile::remove(partial);
        return StoreResult::failure(QStringLiteral("cannot write %1").arg(target));
    }
    return {};
}

// A copy under `name` in `folder`, read from `source`; whole or not at all.
StoreResult writeCopy(sqlite3* source, const QString& folder, const QString& name)
{
    if (!QDir().mkpath(folder)) {
        return StoreResult::failure(QStringLiteral("cannot create %1").arg(folder));
    }
    // The scratch name is fixed, so two copies must not be written into one folder at the same
    // time.
    const QString raw = QDir(folder).filePath(QStringLiteral(".copy.sqlite3"));
    StoreResult result = copyStore(source, raw);
    if (result) {
        result = gzipFile(raw, QDir(folder).filePath(name));
    }
    QFile::remove(raw);
    return result;
}

// The same through a connection of its own to the store file.
StoreResult writeCopy(const QString& storePath, const QString& folder, const QString& name)
{
    QString error;
    auto source = SqliteDatabase::open(storePath, &error);
    if (!source) {
        return StoreResult::failure(error);
    }
    return writeCopy(source->handle(), folder, name);
}

// "kind-<time>.sqlite3.gz" that names no copy yet: two copies in the same
// moment get times a step apart, so the names still sort by time.
QString freeName(const QString& folder, const QString& kind, qint64 ms, const QString& format,
                 qint64 stepMs)
{
    // The step must be at least the smallest unit the format shows, or the name would not change.
    // With seconds and a step of 1000, a taken 09-30-00 leads to 09-30-01.
    for (;; ms += stepMs) {
        const QString name =
            kind + u'-' + QDateTime::fromMSecsSinceEpoch(ms).toString(format) + suffix;
        if (!QFile::exists(QDir(folder).filePath(name))) {
            return name;
        }
    }
}

void prune(const QString& folder, const QString& kind, int keep)
{
    // The list is newest first, so everything from index `keep` on is oldest: with 5 copies and 3
    // kept, indexes 3 and 4 are removed.
    const QStringList all = copies(folder, kind);
    for (qsizetype i = keep; i < all.size(); ++i) {
        QFile::remove(QDir(folder).filePath(all[i]));
    }
}

} // namespace

// Newest first, which prune and dailyBackup both depend on. A folder that does not exist gives an
// empty list.
QStringList copies(const QString& folder, const QString& kind)
{
    // The names sort by time: "daily-2026-12-16T09-30-00.sqlite3.gz",
    // "import-2026-12-16T09-30-00-250.sqlite3.gz".
    QStringList names = QDir(folder).entryList({kind + QStringLiteral("-*") + suffix}, QDir::Files,
                                               QDir::Name | QDir::Reversed);
    return names;
}

// Makes a daily copy even when today already has one. `written` may be null and is set on success
// only.
StoreResult backupNow(const QString& storePath, const QString& folder, const Clock& clock,
                      QString* written)
{
    const QString name = freeName(folder, QStringLiteral("daily"), clock.nowMs(),
                                  QStringLiteral("yyyy-MM-ddTHH-mm-ss"), 1000);
    StoreResult result = writeCopy(storePath, folder, name);
    if (result) {
        prune(folder, QStringLiteral("daily"), keptDaily);
        if (written) {
            *written = QDir(folder).filePath(name);
        }
    }
    return result;
}

StoreResult beforeImport(KeyValueStore& store, const QString& folder, const Clock& clock,
                         QString* written)
{
    const QString name = freeName(folder, QStringLiteral("import"), clock.nowMs(),
                                  QStringLiteral("yyyy-MM-ddTHH-mm-ss-zzz"), 1);
    // Reads through the store's own open connection, where the daily and weekly copies open
    // another one from the path.
    StoreResult result = writeCopy(store.database().handle(), folder, name);
    if (result) {
        prune(folder, QStringLiteral("import"), keptImport);
        if (written) {
            *written = QDir(folder).filePath(name);
        }
    }
    return result;
}

StoreResult dailyBackup(const QString& storePath, const QString& folder, const Clock& clock)
{
    const QDate today = QDateTime::fromMSecsSinceEpoch(clock.nowMs()).date();
    const QString day = today.toString(Qt::ISODate);
    const QStringList daily = copies(folder, QStringLiteral("daily"));
    // Looking at the newest name is enough. If it starts with "daily-2026-12-15" and today is
    // 2026-12-16, a copy is made; a second call that day makes none.
    if (daily.isEmpty() || !daily.first().startsWith(QStringLiteral("daily-") + day)) {
        if (StoreResult made = backupNow(storePath, folder, clock); !made) {
            return made;
        }
    }
    int year = 0;
    // ISO weeks can belong to a neighbouring year, so the year comes from the same call:
    // 2027-01-01 falls in week 53 of 2026 and gives "weekly-2026-W53". Week 7 is padded to "W07"
    // to keep the names sorting by time.
    const int week = today.weekNumber(&year);
    const QString weekName =
        QStringLiteral("weekly-%1-W%2%3").arg(year).arg(week, 2, 10, QLatin1Char('0')).arg(suffix);
    // The file's existence marks the week as done, so the first successful call in a week makes
    // the copy.
    if (!QFile::exists(QDir(folder).filePath(weekName))) {
        if (StoreResult made = writeCopy(storePath, folder, weekName); !made) {
            return made;
        }
        prune(folder, QStringLiteral("weekly"), keptWeekly);
    }
    return {};
}

StoreResult restore(const QString& source, const QString& target)
{
    gzFile in = gzopen(QFile::encodeName(source).constData(), "rb");
    if (!in) {
        return StoreResult::failure(QStringLiteral("cannot read %1").arg(source));
    }
    // The target keeps its old content until commit, so a failure on the way does not leave it
    // half written.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        gzclose(in);
        return StoreResult::failure(out.errorString());
    }
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    int got = 0;
    while ((got = gzread(in, chunk.data(), unsigned(chunk.size()))) > 0) {
        // A failed write is remembered by QSaveFile and makes the commit below fail.
        out.write(chunk.constData(), got);
    }
    // gzread gives 0 at the end and -1 on an error. A file cut short can also end with 0, which
    // gzclose then reports, so both results are needed.
    const bool readToTheEnd = got == 0;
    const bool whole = gzclose(in) == Z_OK && readToTheEnd;
    if (!whole) {
        out.cancelWriting();
        return StoreResult::failure(QStringLiteral("%1 is damaged").arg(source));
    }
    return out.commit() ? StoreResult{} : StoreResult::failure(out.errorString());
}

} // namespace hourbloom::autobackup
