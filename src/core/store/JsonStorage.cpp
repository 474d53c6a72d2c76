#include "JsonStorage.h"

#include "StorageKeys.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcStore, "hourbloom.store")

namespace json {

std::optional<QJsonValue> parse(const QString& text, QString* error)
{
    // QJsonDocument only takes arrays and objects; a one-element array carries any value.
    QByteArray wrapped = text.toUtf8();
    wrapped.prepend('[');
    wrapped.append(']');
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error) {
            *error = QStringLiteral("%1 at offset %2")
                         .arg(parseError.errorString())
                         .arg(qMax(0, parseError.offset - 1));
        }
        return std::nullopt;
    }
    const QJsonArray wrapper = document.array();
    if (wrapper.size() != 1) {
        if (error) {
            *error = QStringLiteral("not a single JSON value");
        }
        return std::nullopt;
    }
    return wrapper.first();
}

QString stringify(const QJsonValue& value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace json

namespace {

void keepAsideUnreadable(KeyValueStore& store, const QString& key, const QString& text)
{
    if (const StoreResult kept = store.keepAside(key, text); !kept) {
        qCWarning(lcStore).noquote() << "Could not keep the unreadable text under" << key
                                     << "aside:" << kept.error;
        return;
    }
    qCWarning(lcStore).noquote()
        << QStringLiteral("The unreadable text under \"%1\" is kept in table %2 of %3")
               .arg(key, QString::fromLatin1(KeyValueStore::keptAsideTable), store.path());
}

QJsonArray loadArray(KeyValueStore& store, const QString& key)
{
    // A value of another kind than a list is as unusable as broken text.
    const QJsonValue value = loadJson(store, key, QJsonArray());
    if (!value.isArray()) {
        qCCritical(lcStore).noquote()
            << QStringLiteral("加载数据时出错: the value under \"%1\" is not a list").arg(key);
        if (const auto text = store.get(key)) {
            keepAsideUnreadable(store, key, *text);
        }
        return {};
    }
    return value.toArray();
}

qint64 nextId(const QJsonArray& list)
{
    qint64 largest = 0;
    for (const QJsonValue& entry : list) {
        const QJsonValue id = entry.toObject().value(QLatin1String("id"));
        if (id.isDouble()) {
            largest = qMax(largest, qint64(id.toDouble()));
        }
    }
    return largest + 1;
}

} // namespace

QJsonValue loadJson(KeyValueStore& store, const QString& key, const QJsonValue& fallback)
{
    const std::optional<QString> text = store.get(key);
    if (!text || text->isEmpty()) {
        return fallback;
    }
    QString error;
    std::optional<QJsonValue> value = json::parse(*text, &error);
    if (!value) {
        qCCritical(lcStore).noquote() << QStringLiteral("加载数据时出错: ") + error;
        keepAsideUnreadable(store, key, *text);
        return fallback;
    }
    return *value;
}

StoreResult saveJson(KeyValueStore& store, const QString& key, const QJsonValue& value)
{
    return store.set(key, json::stringify(value));
}

QJsonArray loadActivities(KeyValueStore& store)
{
    return loadArray(store, StorageKeys::ACTIVITY);
}

StoreResult saveActivities(KeyValueStore& store, const QJsonArray& activities)
{
    return saveJson(store, StorageKeys::ACTIVITY, activities);
}

QJsonArray loadTodos(KeyValueStore& store)
{
    return loadArray(store, StorageKeys::TODO);
}

StoreResult saveTodos(KeyValueStore& store, const QJsonArray& todos)
{
    return saveJson(store, StorageKeys::TODO, todos);
}

QJsonArray loadSchedules(KeyValueStore& store)
{
    return loadArray(store, StorageKeys::SCHEDULE);
}

StoreResult saveSchedules(KeyValueStore& store, const QJsonArray& schedules)
{
    return saveJson(store, StorageKeys::SCHEDULE, schedules);
}

QJsonValue loadTimetableBlocks(KeyValueStore& store, const QString& type,
                               const QJsonValue& fallback)
{
    return loadJson(store, StorageKeys::timetableKey(type), fallback);
}

StoreResult saveTimetableBlocks(KeyValueStore& store, const QString& type,
                                const QJsonArray& blocks)
{
    return saveJson(store, StorageKeys::timetableKey(type), blocks);
}

StoreResult removeTimetableBlocks(KeyValueStore& store, const QString& type)
{
    return store.remove(StorageKeys::timetableKey(type));
}

QJsonArray loadTasks(KeyValueStore& store)
{
    return loadArray(store, StorageKeys::TASK);
}

StoreResult saveTasks(KeyValueStore& store, const QJsonArray& tasks)
{
    return saveJson(store, StorageKeys::TASK, tasks);
}

QJsonArray loadWritingTemplates(KeyValueStore& store)
{
    return loadArray(store, StorageKeys::WRITING_TEMPLATE);
}

StoreResult saveWritingTemplates(KeyValueStore& store, const QJsonArray& templates)
{
    return saveJson(store, StorageKeys::WRITING_TEMPLATE, templates);
}

QJsonArray loadTags(KeyValueStore& store)
{
    return loadArray(store, StorageKeys::TAG);
}

StoreResult saveTags(KeyValueStore& store, const QJsonArray& tags)
{
    return saveJson(store, StorageKeys::TAG, tags);
}

qint64 nextTagId(KeyValueStore& store)
{
    return nextId(loadTags(store));
}

qint64 nextWritingTemplateId(KeyValueStore& store)
{
    return nextId(loadWritingTemplates(store));
}

QJsonObject loadWithDefaults(KeyValueStore& store, const QString& key, const QJsonObject& defaults)
{
    auto failed = [&](const QString& error) {
        qCCritical(lcStore).noquote()
            << QStringLiteral("Error loading from storage - Key: %1, Error: %2").arg(key, error);
        return defaults;
    };

    const std::optional<QString> text = store.get(key);
    QJsonObject stored;
    if (text && !text->isEmpty()) {
        QString error;
        const std::optional<QJsonValue> value = json::parse(*text, &error);
        if (!value || !value->isObject()) {
            keepAsideUnreadable(store, key, *text);
            return failed(value ? QStringLiteral("the stored value is not an object") : error);
        }
        stored = value->toObject();
    }

    QJsonObject result = stored;
    bool missing = false;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (!stored.contains(it.key())) {
            missing = true;
            break;
        }
    }
    if (missing) {
        result = defaults;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            result.insert(it.key(), it.value());
        }
    }

    // What was read stays in use when the write-back fails: answering with the
    // defaults here would let the next change overwrite the user's settings.
    if (const StoreResult saved = saveJson(store, key, result); !saved) {
        qCCritical(lcStore).noquote()
            << QStringLiteral("Error loading from storage - Key: %1, Error: %2").arg(key, saved.error);
    }
    return result;
}

} // namespace hourbloom
