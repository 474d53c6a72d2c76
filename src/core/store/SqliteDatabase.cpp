/*
 * Wraps SQLite connections and prepared statements in move-only owners that release them when
 * destroyed. A connection is opened for writing or for reading, and then prepares statements. A
 * statement is bound, stepped and read, then reset before its next use. Failures come back as an
 * empty optional or false, with a text where the caller asked for one.
 */
#include "core/store/SqliteDatabase.h"

#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace hourbloom {

// The v2 form tolerates statements that are still alive: SQLite then delays the real close until
// the last is finalized, so owners may be destroyed in either order.
void SqliteDatabase::Closer::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

void SqliteStatement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

std::optional<SqliteDatabase> SqliteDatabase::open(const QString& path, QString* error)
{
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so it and its statements must not be
    // used by two threads at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // Owned before the check, because a failed open usually still returns a handle that must be
    // closed. The handle is null when SQLite could not allocate it, and the error text then comes
    // from the code alone.
    SqliteDatabase db(raw);
    if (rc != SQLITE_OK) {
        if (error) {
            *error = raw ? db.lastError() : QString::fromUtf8(sqlite3_errstr(rc));
        }
        return std::nullopt;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Another process (a second window, a backup tool) may hold the file briefly.
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

std::optional<SqliteDatabase> SqliteDatabase::openReadOnly(const QString& path, QString* error,
                                                           bool immutable)
{
    // A URI, so that the file is never created and the read-only options apply.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() +
                           (immutable ? "?immutable=1" : "?mode=ro");
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(uri.constData(), &raw, flags, nullptr);
    SqliteDatabase db(raw);
    if (rc != SQLITE_OK) {
        if (error) {
            *error = raw ? db.lastError() : QString::fromUtf8(sqlite3_errstr(rc));
        }
        return std::nullopt;
    }
    sqlite3_extended_result_codes(raw, 1);
    // Reading must not fold the log into the file when this connection closes.
    db.keepLogOnClose();
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

// Stops at the first statement that fails; earlier ones keep their effect unless the SQL wraps
// them in a transaction.
bool SqliteDatabase::exec(const char* sql, QString* error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        if (error) {
            *error = message ? QString::fromUtf8(message) : lastError();
        }
        // The message is allocated by SQLite and must go back to it; a null is accepted.
        sqlite3_free(message);
        return false;
    }
    return true;
}

std::optional<SqliteStatement> SqliteDatabase::prepare(const char* sql, QString* error)
{
    sqlite3_stmt* raw = nullptr;
    // -1 reads the SQL up to its terminating zero, and just the first statement in it is compiled.
    // PERSISTENT hints that the statement will be kept and reused.
    if (sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
        if (error) {
            *error = lastError();
        }
        sqlite3_finalize(raw);
        return std::nullopt;
    }
    return SqliteStatement(raw);
}

void SqliteDatabase::keepLogOnClose()
{
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

QString SqliteDatabase::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_db.get()));
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement.get());
    // A reset alone keeps the bindings, which may point at bytes the caller is about to release.
    sqlite3_clear_bindings(m_statement.get());
}

void SqliteStatement::bind(int index, const QByteArray& utf8)
{
    // Not copied: large values are written often, and every caller keeps the bytes
    // alive until the statement is reset.
    sqlite3_bind_text64(m_statement.get(), index, utf8.constData(), sqlite3_uint64(utf8.size()),
                        SQLITE_STATIC, SQLITE_UTF8);
}

// Parameter indexes start at 1, while the column numbers of the readers below start at 0.
void SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(m_statement.get(), index, value);
}

// False means either the end or an error, such as a busy file after the timeout; pass `failed`
// where that matters.
bool SqliteStatement::step(bool* failed)
{
    const int rc = sqlite3_step(m_statement.get());
    if (failed) {
        *failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    }
    return rc == SQLITE_ROW;
}

bool SqliteStatement::run()
{
    bool failed = false;
    step(&failed);
    return !failed;
}

// Copies the bytes, since SQLite's pointer lasts only until the next step, reset or conversion.
// The size is asked for after the data, so that it matches the form just fetched. NULL and a
// zero-length blob both give an empty array.
QByteArray SqliteStatement::columnBytes(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement.get(), column));
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    return data ? QByteArray(data, size) : QByteArray();
}

// SQLite converts other kinds, and a NULL reads as 0.
qint64 SqliteStatement::columnInt(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

} // namespace hourbloom
