#pragma once

#include "core/activities/Tag.h"

#include <QObject>
#include <optional>

namespace hourbloom {

class KeyValueStore;

// The tag catalogue ("tagStore"), saved whole under "tag" after every change.
class TagStore final : public QObject
{
    Q_OBJECT

public:
    explicit TagStore(KeyValueStore& store, QObject* parent = nullptr);
    // Reads the catalogue again, after a change that could not be saved.
    void reload();

    const QList<Tag>& tags() const { return m_tags; }
    const QList<Tag>& allTags() const { return m_tags; }

    // An existing tag of the same name (trimmed, any case) is returned unchanged.
    Tag addTag(const QString& name, const QString& color, const QString& backgroundColor);
    // The fields to change; unset ones stay as they are.
    struct Changes
    {
        std::optional<QString> name;
        std::optional<QString> color;
        std::optional<QString> backgroundColor;
        std::optional<qint64> count;
    };
    // An id not in the catalogue changes nothing.
    void updateTag(qint64 id, const Changes& changes);
    void removeTag(qint64 id);
    QList<Tag> findByName(const QString& query) const;
    std::optional<Tag> getTag(qint64 id) const;
    QList<Tag> getTagsByIds(const QList<qint64>& ids) const;
    QString getTagNamesByIds(const QList<qint64>& ids) const;
    void setTagCount(qint64 id, qint64 count);
    void incrementTagCount(qint64 id);
    void decrementTagCount(qint64 id);
    // Only an empty catalogue takes the given tags.
    void loadInitialTags(const QList<Tag>& defaults);

Q_SIGNALS:
    void changed();

private:
    Tag* find(qint64 id);
    qint64 nextId() const;
    bool save();

    KeyValueStore& m_store;
    QList<Tag> m_tags;
};

} // namespace hourbloom
