#include "core/store/DataBackup.h"

#include "core/common/Clock.h"
#include "core/store/AutoBackup.h"
#include "core/store/DiskSync.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace hourbloom::backup {

namespace {

// An export far larger than any real store is refused before it is read.
constexpr qint64 maxImportBytes = qint64(1) << 30;

std::optional<QList<QPair<QString, QString>>> readExport(const QString& filePath, QString* error)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString());
        return std::nullopt;
    }
    if (file.size() > maxImportBytes) {
        *error = QStringLiteral("%1 is too large to be a Hourbloom export").arg(filePath);
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1 is not valid JSON: %2 at offset %3")
                     .arg(filePath, parseError.errorString())
                     .arg(parseError.offset);
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("%1 is not a Hourbloom export: expected one object of keys "
                                "and texts")
                     .arg(filePath);
        return std::nullopt;
    }
    QList<QPair<QString, QString>> entries;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            *error = QStringLiteral("%1 is not a Hourbloom export: the value of \"%2\" is not a "
                                    "text")
                         .arg(filePath, it.key());
            return std::nullopt;
        }
        entries.append({it.key(), it.value().toString()});
    }
    return entries;
}

} // namespace

StoreResult exportData(KeyValueStore& store, const QString& filePath, qsizetype* keyCount)
{
    // One snapshot of every key; a store that cannot be read gives no export,
    // never one with holes in it.
    QString error;
    const auto entries = store.readAll(&error);
    if (!entries) {
        return StoreResult::failure(
            QStringLiteral("cannot read the data in %1: %2").arg(store.path(), error));
    }
    QJsonObject object;
    for (const auto& [key, text] : *entries) {
        object.insert(key, QString::fromUtf8(text));
    }
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    QSaveFile file(filePath);
    const auto failed = [&] {
        return StoreResult::failure(
            QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return failed();
    }
    // A file of that name is replaced only by a whole export that reached the disk.
    if (file.write(bytes) != bytes.size() || !syncToDisk(file)) {
        const StoreResult result = failed();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        return failed();
    }
    if (keyCount) {
        *keyCount = entries->size();
    }
    return {};
}

ImportOutcome importData(KeyValueStore& store, const QString& filePath,
                         const QString& backupDirectory, const Clock& clock)
{
    // The file is read and checked first: a refused import writes no copy and
    // removes none.
    ImportOutcome outcome;
    QString error;
    const auto entries = readExport(filePath, &error);
    if (!entries) {
        outcome.result = StoreResult::failure(error);
        return outcome;
    }
    if (!QDir().mkpath(backupDirectory)) {
        outcome.result =
            StoreResult::failure(QStringLiteral("cannot create %1").arg(backupDirectory));
        return outcome;
    }
    const QDir backups(backupDirectory);
    // A name of its own for each import, even two in the same moment.
    for (qint64 ms = clock.nowMs();; ++ms) {
        const QString stamp =
            QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        outcome.previousContentsPath =
            backups.filePath(QStringLiteral("before-import-%1.json").arg(stamp));
        if (!QFile::exists(outcome.previousContentsPath)) {
            break;
        }
    }
    if (StoreResult kept = exportData(store, outcome.previousContentsPath); !kept) {
        outcome.result = std::move(kept);
        return outcome;
    }
    // And the whole store as it was, as the automatic copies keep it.
    if (StoreResult copied = autobackup::beforeImport(store, backupDirectory, clock); !copied) {
        QFile::remove(outcome.previousContentsPath);
        outcome.result = StoreResult::failure(
            QStringLiteral("the data could not be copied first: %1").arg(copied.error));
        return outcome;
    }
    // The copies before imports are kept like the daily ones: the newest few.
    const QStringList copies = backups.entryList({QStringLiteral("before-import-*.json")},
                                                 QDir::Files, QDir::Name | QDir::Reversed);
    for (qsizetype i = keptImportCopies; i < copies.size(); ++i) {
        QFile::remove(backups.filePath(copies[i]));
    }
    outcome.result = store.setAll(*entries);
    outcome.keyCount = entries->size();
    return outcome;
}

} // namespace hourbloom::backup
