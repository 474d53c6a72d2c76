// libFuzzer target: any answer as an update manifest is read or refused, and
// whatever failure text comes of it is classified without a fault.
#include "core/shell/UpdateRules.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView json(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto manifest =
        hourbloom::updates::readManifest(json, QStringLiteral("linux-x86_64"), &error);
    // A manifest read has a version and a place; a refusal says why.
    if (manifest ? manifest->version.isEmpty() || manifest->url.isEmpty() : error.isEmpty()) {
        __builtin_trap();
    }
    hourbloom::updates::classifyCheckFailure(error, QStringLiteral("api.github.com"));
    hourbloom::updates::missingPlatform(QString::fromUtf8(json));
    hourbloom::updates::compareVersions(QString::fromUtf8(json), QStringLiteral("0.3.2"));
    QString tagError;
    hourbloom::updates::releaseTag(json, &tagError);
    return 0;
}
