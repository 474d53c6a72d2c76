#pragma once

#include "core/store/KeyValueStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace hourbloom {

// Reading and writing JSON texts under the store's keys.
namespace json {

// Parses any JSON text, a bare number or string included.
std::optional<QJsonValue> parse(const QString& text, QString* error = nullptr);
// The list in a UTF-8 text; nothing when the text is not a readable list.
std::optional<QJsonArray> parseList(const QByteArray& utf8);
// Whether each member of `stored` reads back unchanged in `rewritten`: what a
// record's owner writes then keeps all that was stored.
bool keepsEveryMember(const QJsonObject& stored, const QJsonObject& rewritten);
// Compact JSON text of any value.
QString stringify(const QJsonValue& value);
// The same as UTF-8, appended to `out`; much faster than QJsonDocument for big lists.
void appendCompact(QByteArray& out, const QJsonValue& value);

} // namespace json

// The value under `key`, or `fallback` when it is missing, empty or unreadable.
// Unreadable text is logged and kept aside first, so no later save can destroy it.
QJsonValue loadJson(KeyValueStore& store, const QString& key, const QJsonValue& fallback);
// Copies text that cannot be read out of the way before anything can replace
// it, and says where it went.
void keepAsideUnreadable(KeyValueStore& store, const QString& key, const QString& text);

// Keeps the text stored under `key` aside, for an owner that found it of a
// kind it does not read and is about to write the key.
void keepAsideStored(KeyValueStore& store, const QString& key);

// Writes the JSON text of `value`; a failure is returned to the caller.
StoreResult saveJson(KeyValueStore& store, const QString& key, const QJsonValue& value);

// The lists of records: a text that is not a list, or a list with entries
// that are not records (which the owner's next write drops), is kept aside.
QJsonArray loadActivities(KeyValueStore& store);
StoreResult saveActivities(KeyValueStore& store, const QJsonArray& activities);
QJsonArray loadTodos(KeyValueStore& store);
StoreResult saveTodos(KeyValueStore& store, const QJsonArray& todos);
QJsonArray loadSchedules(KeyValueStore& store);
StoreResult saveSchedules(KeyValueStore& store, const QJsonArray& schedules);
QJsonValue loadTimetableBlocks(KeyValueStore& store, const QString& type,
                               const QJsonValue& fallback);
StoreResult saveTimetableBlocks(KeyValueStore& store, const QString& type,
                                const QJsonArray& blocks);
StoreResult removeTimetableBlocks(KeyValueStore& store, const QString& type);
QJsonArray loadTasks(KeyValueStore& store);
StoreResult saveTasks(KeyValueStore& store, const QJsonArray& tasks);
QJsonArray loadWritingTemplates(KeyValueStore& store);
StoreResult saveWritingTemplates(KeyValueStore& store, const QJsonArray& templates);
QJsonArray loadTags(KeyValueStore& store);
QJsonArray loadCalendarSubscriptions(KeyValueStore& store);
StoreResult saveCalendarSubscriptions(KeyValueStore& store, const QJsonArray& subscriptions);
StoreResult saveTags(KeyValueStore& store, const QJsonArray& tags);

// Tags and writing templates count up from 1; a stored id beyond this is
// skipped rather than pushing every later one off.
inline constexpr qint64 maxListId = 1'000'000'000;
// The largest stored id plus 1; 1 for an empty or missing list.
qint64 nextTagId(KeyValueStore& store);
qint64 nextWritingTemplateId(KeyValueStore& store);

// Reads the settings record, fills top-level fields missing from `defaults`
// and writes the result back. On unreadable text the defaults are returned and
// nothing is written.
QJsonObject loadWithDefaults(KeyValueStore& store, const QString& key, const QJsonObject& defaults);

} // namespace hourbloom
