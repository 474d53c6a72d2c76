#pragma once

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace hourbloom {

struct ScannedValue;

// What the search reads of a task record: whose it is and its notes.
struct SearchNote
{
    std::optional<qint64> sourceId;
    QString description; // Markdown; empty when the record has none

    // For the list reader: every other member is skipped.
    bool readMember(QByteArrayView key, const ScannedValue& value);
    static SearchNote fromJson(const QJsonObject& object);
};

} // namespace hourbloom
