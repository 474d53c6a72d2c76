/*
 * Keeps the tag catalogue in memory and writes it back whole through save, which also emits
 * changed. The constructor fills the list with reload, and later edits alter m_tags first and save
 * afterwards. Lookups scan in catalogue order, so the first of two tags with the same id wins.
 * Count changes all pass through updateTag, which keeps them from going below zero.
 */
#include "core/activities/TagStore.h"

#include "core/common/CheckedNumber.h"
#include "core/store/JsonStorage.h"
#include "core/store/StorageKeys.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcTags, "hourbloom.tags")

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

TagStore::TagStore(KeyValueStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    reload();
}

// Does not emit changed, so whoever calls it has to refresh what was built from the old list.
void TagStore::reload()
{
    m_tags.clear();
    // The catalogue as stored: nothing of it waits to be saved.
    m_store.forgetUnsaved(StorageKeys::TAG);
    const QJsonArray stored = loadTags(m_store);
    bool whole = true;
    for (const QJsonValue& value : stored) {
        if (value.isObject()) {
            m_tags.append(Tag::fromJson(value.toObject()));
            // Writes the freshly read tag out again and compares it with the stored object; after
            // the first loss the remaining tags are not compared.
            whole = whole && json::keepsEveryMember(value.toObject(), m_tags.last().toJson());
        }
    }
    if (!whole) {
        // A member of the wrong kind (a number for a name) would not be written back.
        keepAsideStored(m_store, StorageKeys::TAG);
    }
}

// The pointer goes into m_tags and must not be kept across a change of the list.
Tag* TagStore::find(qint64 id)
{
    for (Tag& tag : m_tags) {
        if (tag.id == id) {
            return &tag;
        }
    }
    return nullptr;
}

// Takes the highest of three lower bounds: the store's own next id, the ids activities refer to,
// and the ids in the catalogue. With tags up to 6 and an activity that still refers to 9, the
// result is at least 10.
qint64 TagStore::nextId() const
{
    // Activities keep the ids of deleted tags, so an id still referenced is
    // never given to a new tag: an old reference can never show another tag.
    qint64 next = nextTagId(m_store);
    const QJsonArray activities = loadActivities(m_store);
    for (const QJsonValue& activity : activities) {
        const QJsonArray ids = activity.toObject().value(QLatin1String("tagIds")).toArray();
        for (const QJsonValue& id : ids) {
            if (const auto tagId = checked::integer(id, 0, maxListId)) {
                next = qMax(next, *tagId + 1);
            }
        }
    }
    for (const Tag& tag : m_tags) {
        next = qMax(next, tag.id + 1);
    }
    return next;
}

// When the name is already taken, the given colours are ignored and nothing is saved or signalled.
Tag TagStore::addTag(const QString& name, const QString& color, const QString& backgroundColor)
{
    for (const Tag& tag : std::as_const(m_tags)) {
        if (sameName(tag.name, name)) {
            return tag;
        }
    }
    const Tag tag{nextId(), name.trimmed(), color, backgroundColor, 0, {}};
    m_tags.append(tag);
    save();
    return tag;
}

// A known id is saved and signalled even when no field is set.
void TagStore::updateTag(qint64 id, const Changes& changes)
{
    Tag* tag = find(id);
    if (!tag) {
        return;
    }
    if (changes.name) {
        tag->name = *changes.name;
    }
    if (changes.color) {
        tag->color = *changes.color;
    }
    if (changes.backgroundColor) {
        tag->backgroundColor = *changes.backgroundColor;
    }
    if (changes.count) {
        tag->count = qMax<qint64>(0, *changes.count);
    }
    save();
}

// Activities keep their references to the removed id; getTagsByIds passes over such ids.
void TagStore::removeTag(qint64 id)
{
    if (m_tags.removeIf([id](const Tag& tag) { return tag.id == id; }) > 0) {
        save();
    }
}

// A blank query lists the whole catalogue, since every name contains the empty string.
QList<Tag> TagStore::findByName(const QString& query) const
{
    const QString needle = query.trimmed().toLower();
    QList<Tag> result;
    for (const Tag& tag : m_tags) {
        if (tag.name.toLower().contains(needle)) {
            result.append(tag);
        }
    }
    return result;
}

std::optional<Tag> TagStore::getTag(qint64 id) const
{
    for (const Tag& tag : m_tags) {
        if (tag.id == id) {
            return tag;
        }
    }
    return std::nullopt;
}

// The result follows the order of ids, repeats included, and can be shorter than ids.
QList<Tag> TagStore::getTagsByIds(const QList<qint64>& ids) const
{
    QList<Tag> result;
    for (qint64 id : ids) {
        if (const auto tag = getTag(id)) {
            result.append(*tag);
        }
    }
    return result;
}

QString TagStore::getTagNamesByIds(const QList<qint64>& ids) const
{
    QStringList names;
    for (const Tag& tag : getTagsByIds(ids)) {
        names.append(tag.name);
    }
    return names.join(QStringLiteral(", "));
}

void TagStore::setTagCount(qint64 id, qint64 count)
{
    Changes changes;
    changes.count = count;
    updateTag(id, changes);
}

void TagStore::incrementTagCount(qint64 id)
{
    if (const Tag* tag = find(id)) {
        setTagCount(id, tag->count + 1);
    }
}

void TagStore::decrementTagCount(qint64 id)
{
    if (const Tag* tag = find(id)) {
        // At a count of 0 this passes -1, which updateTag raises back to 0.
        setTagCount(id, tag->count - 1);
    }
}

void TagStore::loadInitialTags(const QList<Tag>& defaults)
{
    if (!m_tags.isEmpty()) {
        return;
    }
    m_tags = defaults;
    // Even if the write fails, the defaults stay in m_tags and changed has been emitted.
    if (!save()) {
        // The defaults come back at every start: nothing of the user's waits to be saved.
        m_store.forgetUnsaved(StorageKeys::TAG);
    }
}

bool TagStore::save()
{
    qCInfo(lcTags) << "[TagStore] 标签数据更新。";
    QJsonArray list;
    for (const Tag& tag : std::as_const(m_tags)) {
        list.append(tag.toJson());
    }
    const StoreResult saved = saveTags(m_store, list);
    if (!saved) {
        qCCritical(lcTags).noquote() << "Failed to save the tags:" << saved.error;
    }
    // Emitted after a failed write too, because m_tags keeps the change; reload is what returns to
    // the stored state.
    Q_EMIT changed();
    return saved.ok();
}

} // namespace hourbloom
