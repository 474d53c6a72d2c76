#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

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
    static QString defaultPath();

    // Opens or creates the store; ":memory:" keeps it in memory.
    static std::unique_ptr<KeyValueStore> open(const QString& path, const Clock& clock,
                                               QString* error);
    ~KeyValueStore();

    std::optional<QString> get(const QString& key) const;
    // The stored text as it is kept, in UTF-8, for large values.
    std::optional<QByteArray> getUtf8(const QString& key) const;
    StoreResult set(const QString& key, const QString& text);
    // The same with the text already in UTF-8, for large values.
    StoreResult setUtf8(const QString& key, const QByteArray& utf8);
    StoreResult remove(const QString& key);
    QStringList keys() const;
    // Writes all pairs or none.
    StoreResult setAll(const QList<QPair<QString, QString>>& entries);

    // Copies a text that could not be read into the kept-aside table, once per distinct text.
    StoreResult keepAside(const QString& key, const QString& text);
    QList<KeptAsideEntry> keptAside() const;

    const QString& path() const { return m_path; }
    SqliteDatabase& database() { return *m_db; }

private:
    KeyValueStore(QString path, const Clock& clock, std::unique_ptr<SqliteDatabase> db);
    bool prepareStatements(QString* error);

    QString m_path;
    const Clock& m_clock;
    std::unique_ptr<SqliteDatabase> m_db;
    std::unique_ptr<SqliteStatement> m_get;
    std::unique_ptr<SqliteStatement> m_set;
    std::unique_ptr<SqliteStatement> m_remove;
};

} // namespace hourbloom
