#pragma once

#include <QList>
#include <optional>
#include <utility>

namespace hourbloom {

// Todo id to the index of the segment it was dropped on, in the order of the
// first drop: a todo dropped again keeps its place in the order.
class DragMap final
{
public:
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(qint64 todoId) const { return find(todoId) != nullptr; }
    const QList<std::pair<qint64, qsizetype>>& entries() const { return m_entries; }

    void set(qint64 todoId, qsizetype segmentIndex)
    {
        if (auto* entry = find(todoId)) {
            entry->second = segmentIndex;
        } else {
            m_entries.append({todoId, segmentIndex});
        }
    }

    std::optional<qsizetype> value(qint64 todoId) const
    {
        const auto* entry = find(todoId);
        return entry ? std::optional(entry->second) : std::nullopt;
    }

private:
    const std::pair<qint64, qsizetype>* find(qint64 todoId) const
    {
        for (const auto& entry : m_entries) {
            if (entry.first == todoId) {
                return &entry;
            }
        }
        return nullptr;
    }
    std::pair<qint64, qsizetype>* find(qint64 todoId)
    {
        return const_cast<std::pair<qint64, qsizetype>*>(std::as_const(*this).find(todoId));
    }

    QList<std::pair<qint64, qsizetype>> m_entries;
};

} // namespace hourbloom
