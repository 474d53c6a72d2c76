#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace hourbloom {

// A coloured label for activities, as kept in the catalogue under "tag".
struct Tag
{
    qint64 id = 0;
    QString name;
    QString color;
    QString backgroundColor;
    qint64 count = 0;
    // Members this build does not know, kept so they are written back unchanged.
    QJsonObject extra;

    static Tag fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // The six tags a new catalogue starts with.
    static QList<Tag> defaults();

    friend bool operator==(const Tag&, const Tag&) = default;
};

} // namespace hourbloom
