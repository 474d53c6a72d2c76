#pragma once

#include "core/records/RecordChanges.h"
#include "core/store/JsonStorage.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <limits>

namespace hourbloom {

// The stored text of a record list, kept between writes: a list is one JSON
// text for thousands of records, and only the records its owner says changed
// since the last write are converted again.
template <typename Record> class ListText final
{
public:
    // What changed in the list since the last text.
    void note(const RecordChanges& changes)
    {
        m_reshaped = m_reshaped || changes.reshapes();
        m_stale.unite(changes.inserted);
        m_stale.unite(changes.updated);
    }

    // The JSON text of `list` as it is now.
    QByteArray text(const QList<Record>& list)
    {
        QList<QByteArray> next;
        QList<qint64> nextIds;
        next.reserve(list.size());
        nextIds.reserve(list.size());
        if (!m_reshaped && m_ids.size() == list.size()) {
            // Every record in its place: only the changed ones are converted.
            for (qsizetype i = 0; i < list.size(); ++i) {
                const qint64 id = idOf(list[i]);
                const bool kept = id != noId && id == m_ids[i] && !m_stale.contains(id);
                next.append(kept ? m_texts[i] : encode(list[i]));
                nextIds.append(id);
            }
        } else {
            // Records came, went or moved: each unchanged one is found by its id.
            QHash<qint64, qsizetype> was;
            was.reserve(m_ids.size());
            for (qsizetype i = 0; i < m_ids.size(); ++i) {
                const auto seen = was.constFind(m_ids[i]);
                // An id twice (or none) says nothing of which text is whose.
                was.insert(m_ids[i], seen == was.constEnd() ? i : -1);
            }
            for (const Record& record : list) {
                const qint64 id = idOf(record);
                const qsizetype at = id == noId || m_stale.contains(id) ? -1 : was.value(id, -1);
                next.append(at >= 0 ? m_texts[at] : encode(record));
                nextIds.append(id);
            }
        }
        qsizetype total = 2;
        for (const QByteArray& text : std::as_const(next)) {
            total += text.size() + 1;
        }
        QByteArray joined;
        joined.reserve(total);
        joined.append('[');
        for (qsizetype i = 0; i < next.size(); ++i) {
            if (i > 0) {
                joined.append(',');
            }
            joined.append(next[i]);
        }
        joined.append(']');
        m_texts = std::move(next);
        m_ids = std::move(nextIds);
        m_stale.clear();
        m_reshaped = false;
        return joined;
    }

    // The list was read again: nothing is known to be written.
    void forget()
    {
        m_texts.clear();
        m_ids.clear();
        m_stale.clear();
        m_reshaped = true;
    }

private:
    // Records without an id are converted every time: nothing tells them apart.
    static constexpr qint64 noId = std::numeric_limits<qint64>::min();
    static qint64 idOf(const Record& record) { return record.id.valueOr(noId); }
    QByteArray encode(const Record& record)
    {
        QByteArray text;
        json::appendCompact(text, record.toJson());
        return text;
    }

    QList<QByteArray> m_texts; // each record's JSON as last written
    QList<qint64> m_ids;       // whose text is where
    QSet<qint64> m_stale;      // changed since the last text
    bool m_reshaped = true;
};

} // namespace hourbloom
