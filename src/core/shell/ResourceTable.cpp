/*
 * Serves the files compiled into the executable through Qt's resource system. A lookup turns "/"
 * into the entry document, refuses paths that are not plain, finds the resource, and returns its
 * bytes with a content type chosen by extension. It keeps no state between calls, and an empty
 * result is the one answer for a refused path, an unknown one and a directory.
 */
#include "core/shell/ResourceTable.h"

#include <QFileInfo>
#include <QResource>

namespace hourbloom {

namespace {

const QString entryDocument = QStringLiteral("/index.html");

// An empty path fails too, having no leading slash. The test for ".." is on the text, not on path
// segments, so "/a..b" is refused as well.
bool isPlainPath(const QString& path)
{
    return path.startsWith(u'/') && !path.contains(u"..") && !path.contains(u'\\') &&
           !path.contains(u"//");
}

} // namespace

std::optional<Resource> ResourceTable::lookup(const QString& path)
{
    const QString resolved = path == u"/" ? entryDocument : path;
    if (!isPlainPath(resolved)) {
        return std::nullopt;
    }
    const QResource resource(u':' + resolved);
    // A directory inside the resources is also a valid QResource, so it has to be ruled out
    // separately.
    if (!resource.isValid() || QFileInfo(resource.fileName()).isDir()) {
        return std::nullopt;
    }
    Resource result;
    result.contentType = contentTypeFor(resolved);
    if (resource.compressionAlgorithm() == QResource::NoCompression) {
        // Stored plain: hand out the executable's own bytes without a copy.
        result.bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                               qsizetype(resource.size()));
    } else {
        // Stored compressed: this unpacks into a buffer the result owns.
        result.bytes = resource.uncompressedData();
    }
    return result;
}

QString ResourceTable::contentTypeFor(const QString& path)
{
    struct Type
    {
        QLatin1String extension;
        QLatin1String contentType;
    };
    static const Type types[] = {
        {QLatin1String(".html"), QLatin1String("text/html; charset=utf-8")},
        {QLatin1String(".js"), QLatin1String("text/javascript; charset=utf-8")},
        {QLatin1String(".css"), QLatin1String("text/css; charset=utf-8")},
        {QLatin1String(".wav"), QLatin1String("audio/wav")},
        {QLatin1String(".md"), QLatin1String("text/markdown; charset=utf-8")},
        {QLatin1String(".svg"), QLatin1String("image/svg+xml")},
        {QLatin1String(".png"), QLatin1String("image/png")},
        {QLatin1String(".json"), QLatin1String("application/json")},
    };
    // The order of the table does not matter, as no extension ends with another: "/a.json" does
    // not end with ".js".
    for (const Type& type : types) {
        if (path.endsWith(type.extension, Qt::CaseInsensitive)) {
            return type.contentType;
        }
    }
    return QStringLiteral("application/octet-stream");
}

QStringList ResourceTable::soundPaths()
{
    return {
        QStringLiteral("/sounds/work_start.wav"),   QStringLiteral("/sounds/work_middle.wav"),
        QStringLiteral("/sounds/work_end.wav"),     QStringLiteral("/sounds/break_start.wav"),
        QStringLiteral("/sounds/break_middle.wav"), QStringLiteral("/sounds/break_end.wav"),
        QStringLiteral("/sounds/work_tick.wav"),    QStringLiteral("/sounds/white_noise.wav"),
    };
}

} // namespace hourbloom
