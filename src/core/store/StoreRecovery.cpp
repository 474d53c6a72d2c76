#include "core/store/StoreRecovery.h"

#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"
#include "core/store/StoreChecks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace hourbloom::recovery {

bool looksDamaged(const QString& openError)
{
    return storecheck::saysDamaged(openError);
}

std::optional<int> salvage(const QString& damaged, const QString& target, const Clock& clock)
{
    // Read from a copy of the file and its log, never the file itself: a
    // connection to it could write the log back into it.
    QTemporaryDir folder;
    QString error;
    const std::optional<QString> copy =
        folder.isValid() ? storecheck::copyForReading(damaged, folder, &error) : std::nullopt;
    if (!copy) {
        return std::nullopt;
    }
    auto source = SqliteDatabase::openReadOnly(*copy, &error);
    if (!source) {
        return std::nullopt;
    }
    // The keys as the table lists them and as its index does: damage in one
    // may hide keys the other still reaches.
    QStringList names;
    for (const char* sql : {"SELECT key FROM kv", "SELECT key FROM kv NOT INDEXED"}) {
        auto keys = source->prepare(sql);
        while (keys && keys->step()) {
            if (const QString name = keys->columnText(0); !names.contains(name)) {
                names.append(name);
            }
        }
    }
    if (names.isEmpty()) {
        return std::nullopt;
    }
    QFile::remove(target);
    auto store = KeyValueStore::open(target, clock, &error);
    if (!store) {
        return std::nullopt;
    }
    int saved = 0;
    for (const QString& key : std::as_const(names)) {
        const QByteArray name = key.toUtf8();
        for (const char* sql : {"SELECT value FROM kv WHERE key = ?1",
                                "SELECT value FROM kv NOT INDEXED WHERE key = ?1"}) {
            auto value = source->prepare(sql);
            bool broken = false;
            if (!value) {
                continue;
            }
            value->bind(1, name);
            if (value->step(&broken) && !broken) {
                saved += store->setUtf8(key, value->columnBytes(0)) ? 1 : 0;
                break;
            }
        }
    }
    // The texts kept aside before are the user's too.
    auto kept = source->prepare("SELECT key, value, kept_at FROM kept_aside ORDER BY id");
    auto keep = store->database().prepare(
        "INSERT INTO kept_aside (key, value, kept_at) VALUES (?1, ?2, ?3)");
    while (kept && keep && kept->step()) {
        const QByteArray key = kept->columnBytes(0);
        const QByteArray text = kept->columnBytes(1);
        keep->reset();
        keep->bind(1, key);
        keep->bind(2, text);
        keep->bind(3, kept->columnInt(2));
        (void)keep->run();
    }
    keep.reset();
    return saved > 0 ? std::optional<int>(saved) : std::nullopt;
}

std::optional<QString> moveAside(const QString& path, const Clock& clock)
{
    const QString stamp =
        QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString aside = path + QStringLiteral(".damaged-") + stamp;
    if (!QFile::rename(path, aside)) {
        return std::nullopt;
    }
    // Its log and index belong to it, not to the store that comes next.
    for (const char* part : {"-wal", "-shm"}) {
        const QString file = path + QLatin1String(part);
        if (QFile::exists(file)) {
            QFile::rename(file, aside + QLatin1String(part));
        }
    }
    return aside;
}

std::optional<QString> newestCopy(const QString& folder)
{
    const QStringList daily = autobackup::copies(folder, QStringLiteral("daily"));
    if (daily.isEmpty()) {
        return std::nullopt;
    }
    return QDir(folder).filePath(daily.first());
}

} // namespace hourbloom::recovery
