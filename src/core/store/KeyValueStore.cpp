/*
 * Keeps texts by key in an SQLite file, checks the file before opening it for writing, and tracks
 * what could not be read or written. Each set or remove passes through written and then told,
 * which notify the listener at once, or at the outermost commit when a transaction is open. The
 * first error in a transaction is remembered and turns that commit into a rollback. A key that
 * failed to read, or whose unreadable text could not be kept aside, is refused for writing, so
 * that its stored text is not lost. The prepared statements are shared by all calls and are reset
 * around each use.
 */
#include "core/store/KeyValueStore.h"

#include "core/common/AppIdentity.h"
#include "core/common/Clock.h"
#include "core/store/SqliteDatabase.h"
#include "core/store/StoreTransaction.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcKeyValueStore, "hourbloom.store.sqlite")

namespace {

// Run at each opening for writing, so each statement must do nothing when its table exists. The id
// in kept_aside gives the order in which texts were kept.
constexpr const char* schemaSql = R"sql(
CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS kept_aside (
    id INTEGER PRIMARY KEY,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    kept_at INTEGER NOT NULL
);
)sql";

} // namespace

QString KeyValueStore::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
           QString::fromLatin1(identity::identifier);
}

QString KeyValueStore::defaultPath()
{
    return defaultDirectory() + u'/' + QString::fromLatin1(fileName);
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const QString& path, const Clock& clock,
                                                   QString* error, Access access)
{
    QString reason;
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    const bool inMemory = isInMemory(path);
    const QFileInfo file(path);
    if (access == Access::ReadOnly) {
        // Reading never creates a store, so a missing file is an error here, while with write
        // access it means a new store.
        if (inMemory || !file.exists()) {
            return fail(QStringLiteral("there is no data at %1").arg(path));
        }
        if (file.size() == 0) {
            return fail(QStringLiteral("%1 is empty").arg(path));
        }
        return openForReading(path, clock, error);
    }
    if (!inMemory && !QDir().mkpath(file.absolutePath())) {
        return fail(QStringLiteral("cannot create the folder of %1").arg(path));
    }
    std::optional<storecheck::LogDamage> logDamage;
    storecheck::Look looked;
    if (!inMemory && file.exists()) {
        // Everything here only reads: a file that must not be opened is left as it was.
        if (file.size() == 0) {
            // An empty file may be a new store, but also the remains of a lost one; it is opened
            // only when the check finds no reason against it.
            if (reason = storecheck::whyEmptyIsNotNew(path); !reason.isEmpty()) {
                return fail(reason);
            }
        } else {
            storecheck::LogCheck log = storecheck::checkLog(path, clock);
            if (!log.error.isEmpty()) {
                return fail(log.error);
            }
            // Damage found in the log does not stop the opening; it is held here until there is a
            // store to carry it.
            logDamage = std::move(log.damage);
            looked = storecheck::look(path, schemaVersion, true);
            if (!looked.refusal.isEmpty()) {
                return fail(looked.refusal);
            }
        }
    }
    auto db = SqliteDatabase::open(path, &reason);
    if (!db) {
        return fail(QStringLiteral("%1: %2").arg(path, reason));
    }
    // A look that could not be made is not a refusal, so it gets a second try. If that is not
    // clear either, the opening fails with the refusal, or else with the reason for not looking.
    if (!looked.notLooked.isEmpty()) {
        // The file was busy a moment ago (another program creating it, a
        // rollback left to finish): the same look through this connection,
        // before it writes, and without a checkpoint if it must not open.
        looked = storecheck::lookThrough(*db, path, schemaVersion, true);
        if (!looked.clear()) {
            db->keepLogOnClose();
            return fail(looked.refusal.isEmpty() ? looked.notLooked : looked.refusal);
        }
    }
    const auto failWith = [&](const QString& what) {
        return fail(QStringLiteral("%1: %2").arg(path, what));
    };
    // FULL: each commit reaches the disk, so a diary survives a power cut, not
    // only a crash; an edit stays well inside its frame (measured by bench_home).
    if (!db->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", &reason) ||
        !db->exec(schemaSql, &reason)) {
        return failWith(reason);
    }
    auto version = db->prepare("SELECT value FROM meta WHERE name = 'schema_version'", &reason);
    if (!version) {
        return failWith(reason);
    }
    // No row means that the store is new and gets version 1; a version already stored is left as
    // it is.
    if (!version->step() &&
        !db->exec("INSERT INTO meta (name, value) VALUES ('schema_version', '1')", &reason)) {
        return failWith(reason);
    }
    // Finalized before the connection moves into the store, so no statement or unfinished read
    // from this check goes along with it.
    version.reset();

    std::unique_ptr<KeyValueStore> store(
        new KeyValueStore(path, clock, std::make_unique<SqliteDatabase>(std::move(*db))));
    // Prepared only now because the statements need the kv table, which a new file gets from the
    // schema above.
    if (!store->prepareStatements(&reason)) {
        return failWith(reason);
    }
    store->m_logDamage = std::move(logDamage);
    return store;
}

// Tries the file in place first, and falls back to reading it as unchanging or to a private copy
// only when its folder is not writable. The store keeps the original path in either case, so its
// messages name the user's file and not the copy.
std::unique_ptr<KeyValueStore> KeyValueStore::openForReading(const QString& path,
                                                             const Clock& clock, QString* error)
{
    // Read in place where SQLite can; a folder it cannot write keeps it from
    // reading a file in WAL mode, so that file is read alone when it has no
    // log, or else a private copy of both.
    const auto fail = [&](const QString& why) {
        if (error) {
            *error = why;
        }
        return nullptr;
    };
    storecheck::Look looked = storecheck::look(path, schemaVersion, false);
    std::unique_ptr<QTemporaryDir> copyFolder;
    QString readPath = path;
    bool immutable = false;
    const QFileInfo file(path);
    // All three must hold: the look could not be made, the folder is not writable and the file is
    // readable. A refusal from a look that did work is final and is not tried again.
    if (!looked.notLooked.isEmpty() && !QFileInfo(file.absolutePath()).isWritable() &&
        file.isReadable()) {
        // Nobody writes a store in a folder where its log cannot be made.
        if (!QFileInfo::exists(path + QStringLiteral("-wal"))) {
            // Without a log the main file holds all the data, so it can be read alone.
            immutable = true;
        } else {
            copyFolder = std::make_unique<QTemporaryDir>();
            QString reason;
            const std::optional<QString> copy =
                copyFolder->isValid() ? storecheck::copyForReading(path, *copyFolder, &reason)
                                      : std::nullopt;
            if (!copy) {
                return fail(reason);
            }
            // The copy takes the log along, since recent commits may be in the log and not yet in
            // the main file.
            readPath = *copy;
        }
        // Looks again at the path and in the mode that will really be opened, so the answer holds
        // for what is read below.
        looked = storecheck::look(readPath, schemaVersion, false, immutable);
    }
    if (!looked.clear()) {
        return fail(looked.refusal.isEmpty() ? looked.notLooked : looked.refusal);
    }
    QString reason;
    auto db = SqliteDatabase::openReadOnly(readPath, &reason, immutable);
    std::unique_ptr<KeyValueStore> store(
        db ? new KeyValueStore(path, clock, std::make_unique<SqliteDatabase>(std::move(*db)))
           : nullptr);
    if (!store || !store->prepareStatements(&reason)) {
        return fail(QStringLiteral("%1: %2").arg(path, reason));
    }
    // QTemporaryDir deletes its folder when it is destroyed, so the store must own it for as long
    // as the connection reads from it.
    store->m_readCopy = std::move(copyFolder);
    return store;
}

// Only takes over the connection. The statements are still unset, so prepareStatements must
// succeed before anything is read or written by key.
KeyValueStore::KeyValueStore(QString path, const Clock& clock, std::unique_ptr<SqliteDatabase> db)
    : m_path(std::move(path)), m_clock(clock), m_db(std::move(db))
{
}

KeyValueStore::~KeyValueStore()
{
    // Statements must be finalized before their connection closes.
    m_get.reset();
    m_set.reset();
    m_remove.reset();
    // Closed before the private copy it may be reading goes.
    m_db.reset();
}

// The members are set only after all three statements are ready, so a failure leaves none of them
// half in place. The second one inserts a new key or replaces the text of an existing one.
bool KeyValueStore::prepareStatements(QString* error)
{
    auto get = m_db->prepare("SELECT value FROM kv WHERE key = ?1", error);
    auto set = m_db->prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                             error);
    auto remove = m_db->prepare("DELETE FROM kv WHERE key = ?1", error);
    if (!get || !set || !remove) {
        return false;
    }
    m_get = std::make_unique<SqliteStatement>(std::move(*get));
    m_set = std::make_unique<SqliteStatement>(std::move(*set));
    m_remove = std::make_unique<SqliteStatement>(std::move(*remove));
    return true;
}

// A missing key gives a result with neither text nor error; only a failed step sets an error.
// Failure also enters the key in m_unread, which makes later writes of it fail, and a later
// successful read does not take it out again.
StoreRead KeyValueStore::read(const QString& key) const
{
    const QByteArray keyUtf8 = key.toUtf8();
    m_get->reset();
    m_get->bind(1, keyUtf8);
    StoreRead result;
    bool failed = false;
    if (m_get->step(&failed)) {
        result.utf8 = m_get->columnBytes(0);
    } else if (failed) {
        // Fetched before the reset below, as a later call on the connection may replace the
        // message.
        result.error = m_db->lastError();
    }
    // Ends the read now: a statement left in mid-step would hold its snapshot open and keep the
    // log from being cleared.
    m_get->reset();
    if (result.failed()) {
        m_unread.insert(key, result.error);
        qCCritical(lcKeyValueStore).noquote()
            << QStringLiteral("Could not read \"%1\" from %2: %3").arg(key, m_path, result.error);
        if (m_onReadFailure) {
            m_onReadFailure(key, result.error);
        }
    }
    return result;
}

// Reads several keys through a connection of its own and leaves this class's state alone: no key
// is marked unread and no listener is called. The answers stand in the order of `keys`, with an
// entry without text for a missing one. One failed read gives up the whole set.
std::optional<QList<StoreRead>> KeyValueStore::readAside(const QString& path,
                                                         const QStringList& keys)
{
    // An in-memory database belongs to its own connection; a second one would see a different,
    // empty database.
    if (isInMemory(path)) {
        return std::nullopt;
    }
    QString reason;
    std::optional<SqliteDatabase> db = SqliteDatabase::openReadOnly(path, &reason);
    if (!db) {
        return std::nullopt;
    }
    std::optional<SqliteStatement> get = db->prepare("SELECT value FROM kv WHERE key = ?1");
    // The transaction makes all keys come from one snapshot; without it another writer could
    // change the store between two of them.
    if (!get || !db->exec("BEGIN")) {
        return std::nullopt;
    }
    QList<StoreRead> texts;
    for (const QString& key : keys) {
        // Bound in place: the bytes must outlive the step.
        const QByteArray keyUtf8 = key.toUtf8();
        get->reset();
        get->bind(1, keyUtf8);
        bool failed = false;
        StoreRead read;
        if (get->step(&failed)) {
            read.utf8 = get->columnBytes(0);
        } else if (failed) {
            return std::nullopt;
        }
        texts.append(std::move(read));
    }
    // Releases the last row first, so the read really ends with the transaction.
    get->reset();
    (void)db->exec("COMMIT");
    return texts;
}

// Success means that the key may be written. Otherwise the message carries the reason stored with
// the key, from a failed read or a failed keepAside.
StoreResult KeyValueStore::refuseUnread(const QString& key) const
{
    const auto it = m_unread.constFind(key);
    if (it == m_unread.constEnd()) {
        return {};
    }
    return StoreResult::failure(
        QStringLiteral("\"%1\" could not be read (%2), so it is not overwritten").arg(key, *it));
}

StoreResult KeyValueStore::set(const QString& key, const QString& text)
{
    return setUtf8(key, text.toUtf8());
}

// Takes note of a write that was tried, whether it worked or not. Inside a transaction it only
// collects the key and the first error, because the real outcome is known at the outermost commit;
// outside one it reports at once.
StoreResult KeyValueStore::written(const QString& key, StoreResult result)
{
    // The revision goes up for a failed write as well, and the key remembers the number of its
    // latest attempt.
    m_keyRevisions.insert(key, ++m_revision);
    if (m_depth > 0) {
        // Later errors are often mere results of the first, so only the first is kept.
        if (!result && m_transactionError.isNull()) {
            m_transactionError = result.error;
        }
        m_pendingKeys.insert(key);
        return result;
    }
    m_pendingKeys = {key};
    return told(std::move(result));
}

// Applies one outcome to all pending keys and informs the listener. If A failed with "disk full"
// and B is then written, A is still unsaved, so the listener hears "disk full" again; it hears
// success only once no key is unsaved.
StoreResult KeyValueStore::told(StoreResult result)
{
    // A key that could not be written stays unsaved until a write of it lands.
    for (const QString& key : std::as_const(m_pendingKeys)) {
        if (result) {
            m_unsavedKeys.remove(key);
        } else {
            m_unsavedKeys.insert(key);
        }
    }
    m_pendingKeys.clear();
    if (m_onWriteOutcome) {
        m_onWriteOutcome(m_unsavedKeys.isEmpty() ? StoreResult{}
                         : result                ? StoreResult::failure(m_lastWriteError)
                                                 : result);
    }
    if (!result) {
        m_lastWriteError = result.error;
    }
    return result;
}

// Refusals for unread keys go through written, so they count as unsaved and reach the listener
// like any failed write. A call in a transaction that has already failed returns that first error
// and touches nothing.
StoreResult KeyValueStore::setUtf8(const QString& key, const QByteArray& textUtf8)
{
    if (m_depth > 0 && !m_transactionError.isNull()) {
        // The transaction is lost already; nothing more joins it.
        return StoreResult::failure(m_transactionError);
    }
    if (StoreResult refused = refuseUnread(key); !refused) {
        return written(key, std::move(refused));
    }
    // A named variable, not a temporary, because the statement uses these bytes until it has run.
    const QByteArray keyUtf8 = key.toUtf8();
    m_set->reset();
    m_set->bind(1, keyUtf8);
    m_set->bind(2, textUtf8);
    const bool ok = m_set->run();
    // The message is taken before the reset, while it still belongs to this statement.
    const QString error = ok ? QString() : m_db->lastError();
    m_set->reset();
    return written(key, ok ? StoreResult{} : StoreResult::failure(error));
}

// Follows the same path as setUtf8, so a removal can join a transaction, be refused or stay
// unsaved too. Removing a key that is not there succeeds.
StoreResult KeyValueStore::remove(const QString& key)
{
    if (m_depth > 0 && !m_transactionError.isNull()) {
        return StoreResult::failure(m_transactionError);
    }
    if (StoreResult refused = refuseUnread(key); !refused) {
        return written(key, std::move(refused));
    }
    const QByteArray keyUtf8 = key.toUtf8();
    m_remove->reset();
    m_remove->bind(1, keyUtf8);
    const bool ok = m_remove->run();
    const QString error = ok ? QString() : m_db->lastError();
    m_remove->reset();
    return written(key, ok ? StoreResult{} : StoreResult::failure(error));
}

// Calls nest by counting, and only the outermost one starts an SQLite transaction. The depth goes
// up even when that fails, so each begin needs its own commit or rollback.
StoreResult KeyValueStore::begin()
{
    if (m_depth++ > 0) {
        return {};
    }
    m_transactionError.clear();
    QString error;
    // IMMEDIATE takes the write lock at the start, so another writer shows up here and not halfway
    // through the changes.
    if (!m_db->exec("BEGIN IMMEDIATE", &error)) {
        // Nothing may be written outside the transaction the caller asked for.
        m_transactionError = error.isNull() ? QStringLiteral("cannot begin a transaction") : error;
        return StoreResult::failure(m_transactionError);
    }
    return {};
}

// Inner calls only lower the depth and report whether the transaction is still good. The outermost
// one commits, or rolls back if an error was recorded, and then reports the outcome for all
// pending keys together.
StoreResult KeyValueStore::commit()
{
    Q_ASSERT(m_depth > 0);
    if (--m_depth > 0) {
        return m_transactionError.isNull() ? StoreResult{}
                                           : StoreResult::failure(m_transactionError);
    }
    // Cleared as it is taken, so the next transaction or single write does not start with an old
    // error.
    const QString failure = std::exchange(m_transactionError, QString());
    if (!failure.isNull()) {
        // The result is ignored: when BEGIN failed, or SQLite has already ended the transaction,
        // there is nothing to roll back and this merely fails.
        m_db->exec("ROLLBACK");
        // The contents went back to what they were, so the number moves on once more and differs
        // from those given out during the transaction.
        ++m_revision;
        return told(StoreResult::failure(failure));
    }
    QString error;
    if (!m_db->exec("COMMIT", &error)) {
        // A failed COMMIT, for instance on a busy file, can leave the transaction open, and the
        // next BEGIN would then fail.
        m_db->exec("ROLLBACK");
        ++m_revision;
        return told(StoreResult::failure(error.isNull() ? QStringLiteral("commit failed") : error));
    }
    return told({});
}

// An inner rollback cannot undo its part alone: it records an error, so later writes are refused
// and the outermost commit rolls everything back. At depth 2, one rollback followed by commit
// therefore gives a failure saying "rolled back".
void KeyValueStore::rollback()
{
    Q_ASSERT(m_depth > 0);
    if (m_transactionError.isNull()) {
        m_transactionError = QStringLiteral("rolled back");
    }
    if (--m_depth == 0) {
        m_transactionError.clear();
        m_db->exec("ROLLBACK");
        ++m_revision;
    }
}

// Goes through readAll, so the keys come sorted and from one snapshot, at the cost of reading the
// texts too.
std::optional<QStringList> KeyValueStore::keys(QString* error) const
{
    const auto entries = readAll(error);
    if (!entries) {
        return std::nullopt;
    }
    QStringList result;
    result.reserve(entries->size());
    for (const auto& entry : *entries) {
        result.append(entry.first);
    }
    return result;
}

std::optional<QList<QPair<QString, QByteArray>>> KeyValueStore::readAll(QString* error) const
{
    // One statement reads one snapshot, even while another process writes.
    auto statement = m_db->prepare("SELECT key, value FROM kv ORDER BY key", error);
    if (!statement) {
        return std::nullopt;
    }
    QList<QPair<QString, QByteArray>> result;
    bool failed = false;
    while (statement->step(&failed)) {
        result.append({statement->columnText(0), statement->columnBytes(1)});
    }
    // The loop ends the same way after the last row and after an error; only this flag tells them
    // apart. A partial list is dropped, so callers never take it for the whole store, while an
    // empty store gives an empty list.
    if (failed) {
        if (error) {
            *error = m_db->lastError();
        }
        return std::nullopt;
    }
    return result;
}

// Writes all entries or none. Keys not in the list keep their texts, and if a key appears twice
// the later text wins.
StoreResult KeyValueStore::setAll(const QList<QPair<QString, QString>>& entries)
{
    StoreTransaction transaction(*this);
    for (const auto& [key, text] : entries) {
        // Stopping is enough: the failed write has left its error with the transaction, and
        // KeyValueStore::commit rolls back on it.
        if (!set(key, text)) {
            break;
        }
    }
    return transaction.commit();
}

// Adds a copy of the text to kept_aside and leaves the key's own row alone. Only the latest copy
// is compared, so A, A, B, A is kept as three rows. If the copy fails, the key is barred from
// writing.
StoreResult KeyValueStore::keepAside(const QString& key, const QString& text)
{
    const QByteArray keyUtf8 = key.toUtf8();
    const QByteArray textUtf8 = text.toUtf8();
    auto latest =
        m_db->prepare("SELECT value FROM kept_aside WHERE key = ?1 ORDER BY id DESC LIMIT 1");
    // A failed lookup does not stop the copy; at worst the same text is kept twice.
    if (latest) {
        latest->bind(1, keyUtf8);
        if (latest->step() && latest->columnBytes(0) == textUtf8) {
            return {}; // the same text was kept before
        }
    }
    auto insert = m_db->prepare("INSERT INTO kept_aside (key, value, kept_at) VALUES (?1, ?2, ?3)");
    bool kept = false;
    if (insert) {
        insert->bind(1, keyUtf8);
        insert->bind(2, textUtf8);
        insert->bind(3, m_clock.nowMs());
        kept = insert->run();
    }
    if (kept) {
        return {};
    }
    // Whatever replaced the text now would destroy its only copy.
    const QString error = m_db->lastError();
    const QString reason =
        QStringLiteral("its unreadable text could not be kept aside: %1").arg(error);
    // From here on refuseUnread turns down set and remove for this key, so the stored text stays
    // where it is.
    m_unread.insert(key, reason);
    if (m_depth > 0 && m_transactionError.isNull()) {
        // A failed statement may have ended the open transaction (a full disk
        // rolls it back): nothing more joins it.
        m_transactionError = reason;
    }
    qCCritical(lcKeyValueStore).noquote()
        << QStringLiteral("\"%1\" in %2 is not written this run: %3").arg(key, m_path, reason);
    if (m_onReadFailure) {
        m_onReadFailure(key, reason);
    }
    return StoreResult::failure(error);
}

// Returns the copies oldest first, in the order of their ids; a key can appear several times, once
// for each different text kept in a row.
QList<KeptAsideEntry> KeyValueStore::keptAside() const
{
    QList<KeptAsideEntry> result;
    auto statement = m_db->prepare("SELECT key, value, kept_at FROM kept_aside ORDER BY id");
    while (statement && statement->step()) {
        result.append(
            {statement->columnText(0), statement->columnText(1), statement->columnInt(2)});
    }
    return result;
}

} // namespace hourbloom
