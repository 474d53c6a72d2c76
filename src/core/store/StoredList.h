#pragma once

#include "core/store/KeyValueStore.h"
#include "core/store/RecordListReader.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace hourbloom {

// A stored list read for looking at, by a reader that is not its owner:
// nothing is kept aside or written here, the list's owner does that. The
// direct reader first where the record type has one, else the JSON parser;
// what cannot be read is said in `error` and left out.
template <typename Record>
QList<Record> readStoredList(const QString& key, const StoreRead& read, QString* error)
{
    if (read.failed()) {
        *error = read.error;
        return {};
    }
    if (!read.hasText()) {
        return {};
    }
    if constexpr (requires(Record r, QByteArrayView k, const ScannedValue& v) {
                      r.readMember(k, v);
                  }) {
        if (std::optional<QList<Record>> records = readRecordList<Record>(*read.utf8)) {
            return std::move(*records);
        }
    }
    const QJsonDocument document = QJsonDocument::fromJson(*read.utf8);
    if (!document.isArray()) {
        *error = QStringLiteral("\"%1\" is not a list").arg(key);
    }
    QList<Record> records;
    for (const QJsonValue& value : document.array()) {
        if (value.isObject()) {
            records.append(Record::fromJson(value.toObject()));
        }
    }
    return records;
}

} // namespace hourbloom
