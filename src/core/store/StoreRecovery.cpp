#include "core/store/StoreRecovery.h"

#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/KeyValueStore.h"
#include "core/store/SqliteDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace hourbloom::recovery {

bool looksDamaged(const QString& openError)
{
    return openError.contains(QLatin1String("not a database")) ||
           openError.contains(QLatin1String("malformed")) ||
           openError.contains(QLatin1String("corrupt"));
}

std::optional<int> salvage(const QString& damaged, const QString& target, const Clock& clock)
{
    QString error;
    auto source = SqliteDatabase::open(damaged, &error);
    if (!source) {
        return std::nullopt;
    }
    auto keys = source->prepare("SELECT key FROM kv", &error);
    if (!keys) {
        return std::nullopt;
    }
    QStringList names;
    bool failed = false;
    while (keys->step(&failed)) {
        names.append(keys->columnText(0));
    }
    auto value = source->prepare("SELECT value FROM kv WHERE key = ?1", &error);
    if (!value || names.isEmpty()) {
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
        value->reset();
        value->bind(1, name);
        bool broken = false;
        if (value->step(&broken) && !broken && store->setUtf8(key, value->columnBytes(0))) {
            ++saved;
        }
    }
    value->reset();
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
