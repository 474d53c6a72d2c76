#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace hourbloom {

struct Resource
{
    QByteArray bytes;
    QString contentType;
};

// The files built into the executable, by absolute path ("/sounds/work_start.wav").
class ResourceTable final
{
public:
    // "/" is the entry document. Paths that leave the table are not found.
    static std::optional<Resource> lookup(const QString& path);
    static QString contentTypeFor(const QString& path);
    static QStringList soundPaths();
};

} // namespace hourbloom
