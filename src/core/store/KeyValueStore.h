#pragma once

#include "core/store/StoreChecks.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace hourbloom {

class Clock;
class SqliteDatabase;
class SqliteStatement;

// The outcome of a write; a failed one carries the reason.
struct [[nodiscard]] StoreResult
{
    QString error;
    bool ok() const { return error.isNull(); }
    explicit operator bool() const { return ok(); }
    static StoreResult failure(QString reason)
    {
        return StoreResult{reason.isNull() ? QStringLiteral("unknown error") : std::move(reason)};
    }
};

// What a read found: the stored text, no text under the key, or a failure to
// read, which is never taken for a missing key.
struct [[nodiscard]] StoreRead
{
    std::optional<QByteArray> utf8;
    QString error; // set when the store could not be read

    bool failed() const { return !error.isNull(); }
    // A text to read: not absent, not empty, not failed.
    bool hasText() const { return utf8 && !utf8->isEmpty(); }
    QString text() const { return utf8 ? QString::fromUtf8(*utf8) : QString(); }
};

// A text that could not be read, copied out of the way before anything replaced it.
struct KeptAsideEntry
{
    QString key;
    QString text;
    qint64 keptAtMs = 0;
};

// The persistent map from keys to JSON texts, one SQLite file in WAL mode.
class KeyValueStore final
{
public:
    static constexpr int schemaVersion = 1;
    static constexpr const char* fileName = "hourbloom.sqlite3";
    static constexpr const char* keptAsideTable = "kept_aside";

    // The per-user data folder of the application (follows XDG_DATA_HOME on Linux).
    static QString defaultDirectory();
    // ":memory:": a private store with no file.
    static bool isInMemory(QStringView path) { return path == u":memory:"; }
    static QString defaultPath();

    enum class Access
    {
        ReadWrite, // the one writer: a window or an import
        ReadOnly,  // an export: reads beside a running window, and in a folder it cannot write
    };

    // Opens or creates the store; ":memory:" keeps it in memory. A file that
    // is damaged, emptied or from a newer version is refused untouched (the
    // reason says which), before anything is written into it.
    static std::unique_ptr<KeyValueStore> open(const QString& path, const Clock& clock,
                                               QString* error, Access access = Access::ReadWrite);
    ~KeyValueStore();

    // Saves that were in the log but could not be replayed when the store was
    // opened: the log was copied beside the store first. None when it was whole.
    const std::optional<storecheck::LogDamage>& logDamage() const { return m_logDamage; }

    // A key whose read failed is never written again by this store: whatever
    // replaced it would be written over text nobody has seen.
    StoreRead read(const QString& key) const;
    StoreResult set(const QString& key, const QString& text);
    // The same with the text already in UTF-8, for large values.
    StoreResult setUtf8(const QString& key, const QByteArray& utf8);
    StoreResult remove(const QString& key);
    std::optional<QStringList> keys(QString* error = nullptr) const;
    // Every key with its text, read as one consistent snapshot.
    std::optional<QList<QPair<QString, QByteArray>>> readAll(QString* error = nullptr) const;
    // For a thread that must not touch an open store: the texts of `keys` in
    // the store file at `path`, read as one snapshot through a connection of
    // their own (no text for a key not stored). Nothing for a store in memory
    // or when the read fails; the caller then reads through the store, which
    // reports a failure as it reports any.
    static std::optional<QList<StoreRead>> readAside(const QString& path, const QStringList& keys);
    // Everything written between `begin` and `commit` lands together or not at
    // all: a failed write inside makes the commit roll everything back. They
    // nest; the outermost commits. StoreTransaction pairs them.
    StoreResult begin();
    StoreResult commit();
    void rollback();

    // Writes all pairs or none.
    StoreResult setAll(const QList<QPair<QString, QString>>& entries);

    // Copies a text that could not be read into the kept-aside table, once per
    // distinct text. When the copy fails, the key is treated as unread: it is
    // not written for the rest of the run, and the failure is told as a failed read.
    StoreResult keepAside(const QString& key, const QString& text);
    // Why writes of `key` are refused for the rest of the run; null while they are not.
    QString writeRefusal(const QString& key) const { return m_unread.value(key); }
    QList<KeptAsideEntry> keptAside() const;

    // Told of every failed read (key and reason), so the window can say that
    // the data could not be read instead of showing an empty plan.
    using ReadFailureHandler = std::function<void(const QString& key, const QString& error)>;
    void setReadFailureHandler(ReadFailureHandler handler) { m_onReadFailure = std::move(handler); }
    // Told after every write that stands on its own (a write outside a
    // transaction, or an outermost commit): a failure while any key's last
    // write did not land (a full disk), success once all have, so the window
    // can say that changes are not saved, and when they are again.
    using WriteOutcomeHandler = std::function<void(const StoreResult& result)>;
    void setWriteOutcomeHandler(WriteOutcomeHandler handler)
    {
        m_onWriteOutcome = std::move(handler);
    }

    // The key's owner went back to its stored text (after a rollback, or a
    // write that only completed what was read): nothing of it waits to be
    // saved. The window is told with the next write.
    void forgetUnsaved(const QString& key) { m_unsavedKeys.remove(key); }

    // Grows with every write in this process (and every rollback), so a reader
    // can tell that nothing changed since it last read.
    quint64 revision() const { return m_revision; }
    // The revision of the last write of `key` in this process; 0 when none.
    quint64 revisionOf(const QString& key) const { return m_keyRevisions.value(key); }
    bool inTransaction() const { return m_depth > 0; }

    const QString& path() const { return m_path; }
    SqliteDatabase& database() { return *m_db; }

private:
    KeyValueStore(QString path, const Clock& clock, std::unique_ptr<SqliteDatabase> db);
    static std::unique_ptr<KeyValueStore> openForReading(const QString& path, const Clock& clock,
                                                         QString* error);
    bool prepareStatements(QString* error);
    StoreResult refuseUnread(const QString& key) const;

    QString m_path;
    const Clock& m_clock;
    std::unique_ptr<SqliteDatabase> m_db;
    std::unique_ptr<SqliteStatement> m_get;
    std::unique_ptr<SqliteStatement> m_set;
    std::unique_ptr<SqliteStatement> m_remove;
    StoreResult written(const QString& key, StoreResult result);

    mutable QHash<QString, QString> m_unread; // key → why it could not be read
    int m_depth = 0;
    quint64 m_revision = 0;
    QHash<QString, quint64> m_keyRevisions;
    QString m_transactionError; // the first failure inside the open transaction
    ReadFailureHandler m_onReadFailure;
    WriteOutcomeHandler m_onWriteOutcome;
    QSet<QString> m_pendingKeys; // written in the open transaction
    QSet<QString> m_unsavedKeys; // whose last write did not land
    QString m_lastWriteError;
    StoreResult told(StoreResult result);
    std::optional<storecheck::LogDamage> m_logDamage;
    std::unique_ptr<QTemporaryDir> m_readCopy; // where a store that cannot be read in place is read
};

} // namespace hourbloom
