#pragma once

#include <QString>
#include <optional>

class QTemporaryDir;

namespace hourbloom {

class Clock;
class SqliteDatabase;

// What is looked at before a store file is opened for writing, so that
// nothing is ever written into a file that is damaged, emptied, or from a
// newer version: each check only reads, and never through a connection that
// could write back into the file or its log.
namespace storecheck {

// Saves committed to the log that SQLite will not replay, and where a copy
// of the whole log was kept.
struct LogDamage
{
    QString copy;
    qint64 lostCommits = 0;
};

struct LogCheck
{
    QString error; // set when saves would be lost and the log could not be kept
    std::optional<LogDamage> damage;
};

// Run before SQLite first opens the store: a log whose frames after a broken
// one carry commits is copied beside the store ("<name>-wal.damaged-<time>"),
// since SQLite would replay only what comes before the break and then delete
// the log. A log that is whole, or ends in a killed writer's uncommitted
// tail, needs nothing.
LogCheck checkLog(const QString& storePath, const Clock& clock);

// The reason a file of no bytes cannot be a new store: it had a history
// (copies of it in backups/, or a log beside it, which SQLite would delete).
// Empty when it may be taken for a new store.
QString whyEmptyIsNotNew(const QString& storePath);

// What a look at the store found before it is opened for writing.
struct Look
{
    QString refusal;   // it must not be opened: damaged, emptied, or of a version not known
    QString notLooked; // it could not be looked at now (busy, no access); opening says more

    bool clear() const { return refusal.isEmpty() && notLooked.isEmpty(); }
};

// Reads the tables and the schema version through a read-only connection
// that never checkpoints; `quickCheck` runs SQLite's structural check too.
// `immutable`: read the file alone (see SqliteDatabase::openReadOnly).
Look look(const QString& storePath, int knownVersion, bool quickCheck, bool immutable = false);
// The same through a connection already open, before it writes anything.
Look lookThrough(SqliteDatabase& db, const QString& storePath, int knownVersion, bool quickCheck);

// Copies the store file and its log into `folder`, for reading there; the
// path of the copy, or nothing when they could not be copied.
std::optional<QString> copyForReading(const QString& storePath, const QTemporaryDir& folder,
                                      QString* error);

// Whether the file's words say it is damaged (as SQLite and the checks above say it).
bool saysDamaged(const QString& reason);

} // namespace storecheck
} // namespace hourbloom
