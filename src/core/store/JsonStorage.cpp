/*
 * Turns JSON values into text and back, and keeps them under keys of a KeyValueStore. A load goes
 * from store.read through json::parse; text that does not parse, or is of the wrong kind, is
 * logged and copied aside before the caller gets a result, since the caller's next save would
 * replace it. A save builds UTF-8 bytes with json::appendCompact and hands them straight to the
 * store. The named load and save functions choose a key and use these shared paths. Nothing is
 * cached here, so each load reads the store again.
 */
#include "core/store/JsonStorage.h"

#include "core/common/CheckedNumber.h"
#include "core/store/StorageKeys.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcStore, "hourbloom.store")

namespace json {

// Broken text and valid JSON of another kind, such as {"a":1}, both give nothing, while [] gives
// an empty list, so callers can tell the two apart.
std::optional<QJsonArray> parseList(const QByteArray& utf8)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    return document.array();
}

// Wraps the text in brackets and takes the one element out again: 5 becomes [5] and gives 5. Empty
// text becomes [] and 1,2 becomes [1,2]; both parse, so the size check is what refuses them.
std::optional<QJsonValue> parse(const QString& text, QString* error)
{
    // QJsonDocument only takes arrays and objects; a one-element array carries any value.
    QByteArray wrapped = text.toUtf8();
    wrapped.prepend('[');
    wrapped.append(']');
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The added opening bracket moves each offset up by one, so one is taken off to point into
        // the caller's own text, and never below 0.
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

namespace {

// Writes the text as a quoted JSON string. For a"b the run a is copied, then the escaped quote,
// and the last run b after the loop.
void appendString(QByteArray& out, const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    // Runs without anything to escape are copied whole.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // Unsigned, so the bytes of a multi-byte UTF-8 character count as 0x80 and up and are
        // copied as they are; as a signed char they could be negative and look like control
        // characters.
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        out.append(utf8.constData() + runStart, i - runStart);
        // The next run starts after the escaped byte, which the switch below writes in its escaped
        // form.
        runStart = i + 1;
        switch (byte) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        case '\b':
            out.append("\\b", 2);
            break;
        case '\f':
            out.append("\\f", 2);
            break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xf]};
            out.append(escaped, 6);
        }
        }
    }
    out.append(utf8.constData() + runStart, utf8.size() - runStart);
    out.append('"');
}

// JSON has no infinity or NaN, so those become null. Whole numbers below 2^53 in size are exact in
// a double and go out as integers: 3.0 gives 3. Anything else gets the shortest digits that read
// back as the same double.
void appendNumber(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out.append("null");
    } else if (value == std::floor(value) && std::abs(value) < 9007199254740992.0) {
        out.append(QByteArray::number(qint64(value)));
    } else {
        out.append(QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
    }
}

} // namespace

// Calls itself for entries and members, so the depth of the value is the depth of the recursion.
// It only appends: what `out` held before stays in front, which lets nested values share one
// buffer.
void appendCompact(QByteArray& out, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    // JSON text cannot express an undefined value, so it is written as null and keeps its place in
    // a list.
    case QJsonValue::Undefined:
        out.append("null");
        return;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double:
        appendNumber(out, value.toDouble());
        return;
    case QJsonValue::String:
        appendString(out, value.toString());
        return;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        out.append('[');
        bool first = true;
        for (const QJsonValue& entry : array) {
            if (!first) {
                out.append(',');
            }
            first = false;
            appendCompact(out, entry);
        }
        out.append(']');
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out.append('{');
        bool first = true;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!first) {
                out.append(',');
            }
            first = false;
            appendString(out, it.key());
            out.append(':');
            appendCompact(out, it.value());
        }
        out.append('}');
        return;
    }
    }
}

bool keepsEveryMember(const QJsonObject& stored, const QJsonObject& rewritten)
{
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // A member missing from `rewritten` reads as undefined, which differs from any stored
        // value. Extra members there do not matter: {"a":1} is kept by {"a":1,"b":2} but not by
        // {"a":2}.
        if (rewritten.value(it.key()) != it.value()) {
            return false;
        }
    }
    return true;
}

QString stringify(const QJsonValue& value)
{
    QByteArray out;
    appendCompact(out, value);
    return QString::fromUtf8(out);
}

} // namespace json

// Returns nothing even when the copy fails: the store then marks the key itself and refuses later
// writes of it, so callers need no check of their own.
void keepAsideUnreadable(KeyValueStore& store, const QString& key, const QString& text)
{
    if (const StoreResult kept = store.keepAside(key, text); !kept) {
        qCWarning(lcStore).noquote()
            << "Could not keep the unreadable text under" << key << "aside:" << kept.error;
        return;
    }
    qCWarning(lcStore).noquote()
        << QStringLiteral("The unreadable text under \"%1\" is kept in table %2 of %3")
               .arg(key, QString::fromLatin1(KeyValueStore::keptAsideTable), store.path());
}

void keepAsideStored(KeyValueStore& store, const QString& key)
{
    // Reads the key again because the callers hold a parsed value, and the copy should be the text
    // exactly as stored.
    if (const StoreRead read = store.read(key); read.hasText()) {
        keepAsideUnreadable(store, key, read.text());
    }
}

namespace {

// Gives the stored list, or an empty one when there is nothing usable. A list with some entries
// that are not objects is returned whole, those entries included, so callers must still check each
// entry.
QJsonArray loadArray(KeyValueStore& store, const QString& key)
{
    // A value of another kind than a list is as unusable as broken text.
    const QJsonValue value = loadJson(store, key, QJsonArray());
    // The fallback passed to loadJson is itself a list, so missing or unparsable text does not get
    // in here; only text that parsed as another kind does.
    if (!value.isArray()) {
        qCCritical(lcStore).noquote()
            << QStringLiteral("加载数据时出错: the value under \"%1\" is not a list").arg(key);
        keepAsideStored(store, key);
        return {};
    }
    QJsonArray list = value.toArray();
    // An empty list passes this test, so it is not copied aside. Repeated loads of the same bad
    // list add no further rows, since the store skips a text equal to the last one kept for the
    // key.
    if (!std::all_of(list.begin(), list.end(), [](const QJsonValue& v) { return v.isObject(); })) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("The list under \"%1\" holds entries that are not records").arg(key);
        keepAsideStored(store, key);
    }
    return list;
}

// Entries without a usable id are passed over. Ids 3, 7 and 2000000000 give 8, because the last is
// above maxListId; an empty list gives 1.
qint64 nextId(const QJsonArray& list)
{
    qint64 largest = 0;
    for (const QJsonValue& entry : list) {
        // An id no list of ours could hold is skipped rather than pushing every later one off.
        if (const auto id =
                checked::integer(entry.toObject().value(QLatin1String("id")), 0, maxListId)) {
            largest = qMax(largest, *id);
        }
    }
    return largest + 1;
}

} // namespace

// Returns the parsed value whatever its kind: the kind of `fallback` is not enforced, so a caller
// that needs a list or an object must test for it.
QJsonValue loadJson(KeyValueStore& store, const QString& key, const QJsonValue& fallback)
{
    // A store that could not be read has said so, and will not let the key be
    // written over; the caller carries on with its fallback.
    const StoreRead read = store.read(key);
    if (!read.hasText()) {
        return fallback;
    }
    const QString text = read.text();
    QString error;
    std::optional<QJsonValue> value = json::parse(text, &error);
    if (!value) {
        qCCritical(lcStore).noquote() << QStringLiteral("加载数据时出错: ") + error;
        // The copy is made before the fallback goes out, since a caller may save that fallback
        // under the same key.
        keepAsideUnreadable(store, key, text);
        return fallback;
    }
    return *value;
}

// Goes to setUtf8 with the finished bytes, which spares a large list the way through QString and
// back.
StoreResult saveJson(KeyValueStore& store, const QString& key, const QJsonValue& value)
{
    QByteArray text;
    json::appendCompact(text, value);
    return store.setUtf8(key, text);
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

// Unlike the list loaders, this returns any stored kind of value and checks no entries; `type`
// only selects the key.
QJsonValue loadTimetableBlocks(KeyValueStore& store, const QString& type,
                               const QJsonValue& fallback)
{
    return loadJson(store, StorageKeys::timetableKey(type), fallback);
}

StoreResult saveTimetableBlocks(KeyValueStore& store, const QString& type, const QJsonArray& blocks)
{
    return saveJson(store, StorageKeys::timetableKey(type), blocks);
}

// Removing the key makes the next load answer with its fallback, whereas saving an empty list
// would make it answer with that empty list.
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

// This key is spelled out here and again in the save function below; the two must stay the same,
// or saved subscriptions are not found again.
QJsonArray loadCalendarSubscriptions(KeyValueStore& store)
{
    return loadArray(store, QStringLiteral("calendarSubscriptions"));
}

StoreResult saveCalendarSubscriptions(KeyValueStore& store, const QJsonArray& subscriptions)
{
    return saveJson(store, QStringLiteral("calendarSubscriptions"), subscriptions);
}

// Counts stored tags only: two calls without a saveTags between them give the same id, so save
// before asking for another.
qint64 nextTagId(KeyValueStore& store)
{
    return nextId(loadTags(store));
}

qint64 nextWritingTemplateId(KeyValueStore& store)
{
    return nextId(loadWritingTemplates(store));
}

// Merges top-level members only; a nested object is taken as stored, without its own missing
// parts. Defaults {a:1,b:2} with stored {b:5,c:9} give {a:1,b:5,c:9}, which is written back. A
// missing record yields the defaults and stores them.
QJsonObject loadWithDefaults(KeyValueStore& store, const QString& key, const QJsonObject& defaults)
{
    auto failed = [&](const QString& error) {
        qCCritical(lcStore).noquote()
            << QStringLiteral("Error loading from storage - Key: %1, Error: %2").arg(key, error);
        return defaults;
    };

    const StoreRead read = store.read(key);
    if (read.failed()) {
        // Nothing is written over a record nobody could read.
        return failed(read.error);
    }
    QJsonObject stored;
    if (read.hasText()) {
        const QString text = read.text();
        QString error;
        const std::optional<QJsonValue> value = json::parse(text, &error);
        if (!value || !value->isObject()) {
            keepAsideUnreadable(store, key, text);
            return failed(value ? QStringLiteral("the stored value is not an object") : error);
        }
        stored = value->toObject();
        // A member of another kind than its default (null aside) is read as the
        // default and written over with the next change: the text is kept first.
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const QJsonValue fallback = defaults.value(it.key());
            // Members unknown to the defaults are accepted as they are. One mismatch is enough to
            // stop, because the copy holds the whole text.
            if (!fallback.isUndefined() && !it.value().isNull() &&
                fallback.type() != it.value().type()) {
                keepAsideUnreadable(store, key, text);
                break;
            }
        }
    }

    QJsonObject result = stored;
    bool missing = false;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        // A member stored as null counts as present, so it is not replaced by its default.
        if (!stored.contains(it.key())) {
            missing = true;
            break;
        }
    }
    if (missing) {
        result = defaults;
        // Stored members go in over the defaults, so a stored value wins where both have the key,
        // and members the defaults do not know survive.
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            result.insert(it.key(), it.value());
        }
    }

    // A complete record is already stored as it reads: start-up writes nothing.
    if (!missing) {
        return result;
    }
    // What was read stays in use when the write-back fails: answering with the
    // defaults here would let the next change overwrite the user's settings.
    if (const StoreResult saved = saveJson(store, key, result); !saved) {
        qCCritical(lcStore).noquote()
            << QStringLiteral("Error loading from storage - Key: %1, Error: %2")
                   .arg(key, saved.error);
        // Only defaults were missing: the window says that saving fails, but
        // nothing the user changed waits for it.
        store.forgetUnsaved(key);
    }
    return result;
}

} // namespace hourbloom
