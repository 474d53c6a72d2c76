#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace hourbloom {

class SqliteStatement;

// Owns one SQLite connection. Errors are reported as text; nothing throws.
class SqliteDatabase final
{
public:
    // Opens (and creates) the file; ":memory:" gives a private in-memory database.
    static std::optional<SqliteDatabase> open(const QString& path, QString* error);
    // Opens an existing file for reading only: nothing is written into it or
    // its log, not even a checkpoint when the connection closes. `immutable`
    // reads the file alone, without its log and without locks, for a file
    // nobody can write (SQLite could not read the log in that folder).
    static std::optional<SqliteDatabase> openReadOnly(const QString& path, QString* error,
                                                      bool immutable = false);

    SqliteDatabase(SqliteDatabase&&) noexcept = default;
    SqliteDatabase& operator=(SqliteDatabase&&) noexcept = default;
    ~SqliteDatabase() = default;

    // Runs one or more statements without results.
    bool exec(const char* sql, QString* error = nullptr);
    std::optional<SqliteStatement> prepare(const char* sql, QString* error = nullptr);

    // When this connection closes, its log stays as it is instead of being
    // written back into the file.
    void keepLogOnClose();

    QString lastError() const;
    sqlite3* handle() const { return m_db.get(); }

private:
    struct Closer
    {
        void operator()(sqlite3* db) const;
    };
    explicit SqliteDatabase(sqlite3* db) : m_db(db) {}

    std::unique_ptr<sqlite3, Closer> m_db;
};

// One prepared statement; reset and rebound for every use.
class SqliteStatement final
{
public:
    SqliteStatement(SqliteStatement&&) noexcept = default;
    SqliteStatement& operator=(SqliteStatement&&) noexcept = default;
    ~SqliteStatement() = default;

    // Clears earlier bindings and results so the statement can run again.
    void reset();
    // The bytes are not copied: keep them alive until reset().
    void bind(int index, const QByteArray& utf8);
    void bind(int index, qint64 value);

    // True while a row is available; `failed` tells an error apart from the end.
    bool step(bool* failed = nullptr);
    // Runs a statement that returns no rows.
    bool run();

    QByteArray columnBytes(int column) const;
    QString columnText(int column) const { return QString::fromUtf8(columnBytes(column)); }
    qint64 columnInt(int column) const;

private:
    friend class SqliteDatabase;
    struct Finalizer
    {
        void operator()(sqlite3_stmt* statement) const;
    };
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}

    std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
};

} // namespace hourbloom
