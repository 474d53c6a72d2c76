#pragma once

#include "core/store/JsonStorage.h"

#include <QByteArray>
#include <QList>

namespace hourbloom {

// The stored text of a record list, kept between writes: a list is one JSON
// text for thousands of records, and only the records that changed since the
// last write are converted again.
template <typename Record> class ListText final
{
public:
    // The JSON text of `list` as it is now.
    QByteArray update(const QList<Record>& list)
    {
        const bool sameShape =
            m_fingerprints.size() == list.size() && m_texts.size() == list.size();
        QList<QByteArray> next;
        QList<size_t> nextFingerprints;
        next.reserve(list.size());
        nextFingerprints.reserve(list.size());
        qsizetype total = 2;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const size_t fingerprint = list[i].fingerprint();
            if (sameShape && fingerprint == m_fingerprints[i]) {
                next.append(m_texts[i]);
            } else {
                QByteArray text;
                json::appendCompact(text, list[i].toJson());
                next.append(text);
            }
            nextFingerprints.append(fingerprint);
            total += next.last().size() + 1;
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
        m_fingerprints = std::move(nextFingerprints);
        m_texts = std::move(next);
        return joined;
    }

    // The list was read again: nothing is known to be written.
    void forget()
    {
        m_fingerprints.clear();
        m_texts.clear();
    }

private:
    QList<size_t> m_fingerprints;
    QList<QByteArray> m_texts; // each record's JSON as last written
};

} // namespace hourbloom
