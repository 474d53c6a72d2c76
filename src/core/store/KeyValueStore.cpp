#include "KeyValueStore.h"

#include "SqliteDatabase.h"
#include "common/AppIdentity.h"
#include "common/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace hourbloom {

namespace {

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

// Runs `body` inside one transaction, rolled back when it fails.
template <typename Body> StoreResult inTransaction(SqliteDatabase& db, Body body)
{
    QString error;
    if (!db.exec("BEGIN IMMEDIATE", &error)) {
        return StoreResult::failure(error);
    }
    if (!body()) {
        error = db.lastError();
        db.exec("ROLLBACK");
        return StoreResult::failure(error);
    }
    if (!db.exec("COMMIT", &error)) {
        db.exec("ROLLBACK");
        return StoreResult::failure(error);
    }
    return {};
}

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
                                                   QString* error)
{
    if (path != u":memory:" && !QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error) {
            *error = QStringLiteral("cannot create the folder of %1").arg(path);
        }
        return nullptr;
    }
    auto db = SqliteDatabase::open(path, error);
    if (!db) {
        return nullptr;
    }
    auto fail = [&](const QString& what) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(path, what);
        }
        return nullptr;
    };
    QString reason;
    if (!db->exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", &reason) ||
        !db->exec(schemaSql, &reason)) {
        return fail(reason);
    }
    auto version = db->prepare("SELECT value FROM meta WHERE name = 'schema_version'", &reason);
    if (!version) {
        return fail(reason);
    }
    if (version->step()) {
        const int stored = version->columnText(0).toInt();
        if (stored > schemaVersion) {
            // A newer build wrote this file; touching it could lose what that build keeps.
            return fail(
                QStringLiteral("written by a newer version (schema %1, this build reads %2)")
                    .arg(stored)
                    .arg(schemaVersion));
        }
    } else if (!db->exec("INSERT INTO meta (name, value) VALUES ('schema_version', '1')",
                         &reason)) {
        return fail(reason);
    }
    version.reset();

    std::unique_ptr<KeyValueStore> store(
        new KeyValueStore(path, clock, std::make_unique<SqliteDatabase>(std::move(*db))));
    if (!store->prepareStatements(&reason)) {
        return fail(reason);
    }
    return store;
}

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
}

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

std::optional<QString> KeyValueStore::get(const QString& key) const
{
    const std::optional<QByteArray> utf8 = getUtf8(key);
    return utf8 ? std::optional(QString::fromUtf8(*utf8)) : std::nullopt;
}

std::optional<QByteArray> KeyValueStore::getUtf8(const QString& key) const
{
    const QByteArray keyUtf8 = key.toUtf8();
    m_get->reset();
    m_get->bind(1, keyUtf8);
    std::optional<QByteArray> result;
    if (m_get->step()) {
        result = m_get->columnBytes(0);
    }
    m_get->reset();
    return result;
}

StoreResult KeyValueStore::set(const QString& key, const QString& text)
{
    return setUtf8(key, text.toUtf8());
}

StoreResult KeyValueStore::setUtf8(const QString& key, const QByteArray& textUtf8)
{
    const QByteArray keyUtf8 = key.toUtf8();
    m_set->reset();
    m_set->bind(1, keyUtf8);
    m_set->bind(2, textUtf8);
    const bool ok = m_set->run();
    const QString error = ok ? QString() : m_db->lastError();
    m_set->reset();
    return ok ? StoreResult{} : StoreResult::failure(error);
}

StoreResult KeyValueStore::remove(const QString& key)
{
    const QByteArray keyUtf8 = key.toUtf8();
    m_remove->reset();
    m_remove->bind(1, keyUtf8);
    const bool ok = m_remove->run();
    const QString error = ok ? QString() : m_db->lastError();
    m_remove->reset();
    return ok ? StoreResult{} : StoreResult::failure(error);
}

QStringList KeyValueStore::keys() const
{
    QStringList result;
    auto statement = m_db->prepare("SELECT key FROM kv ORDER BY key");
    while (statement && statement->step()) {
        result.append(statement->columnText(0));
    }
    return result;
}

StoreResult KeyValueStore::setAll(const QList<QPair<QString, QString>>& entries)
{
    return inTransaction(*m_db, [&] {
        for (const auto& [key, text] : entries) {
            if (!set(key, text)) {
                return false;
            }
        }
        return true;
    });
}

StoreResult KeyValueStore::keepAside(const QString& key, const QString& text)
{
    const QByteArray keyUtf8 = key.toUtf8();
    const QByteArray textUtf8 = text.toUtf8();
    auto latest =
        m_db->prepare("SELECT value FROM kept_aside WHERE key = ?1 ORDER BY id DESC LIMIT 1");
    if (latest) {
        latest->bind(1, keyUtf8);
        if (latest->step() && latest->columnBytes(0) == textUtf8) {
            return {}; // the same text was kept before
        }
    }
    auto insert = m_db->prepare("INSERT INTO kept_aside (key, value, kept_at) VALUES (?1, ?2, ?3)");
    if (!insert) {
        return StoreResult::failure(m_db->lastError());
    }
    insert->bind(1, keyUtf8);
    insert->bind(2, textUtf8);
    insert->bind(3, m_clock.nowMs());
    return insert->run() ? StoreResult{} : StoreResult::failure(m_db->lastError());
}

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
