/*
 * Turns raw update data into decisions: how far apart two versions are, which package a manifest
 * offers this system, and what kind of failure an error text describes. JSON goes through one
 * parser that reports errors in a string, and the classifiers work on plain text by searching for
 * fixed phrases. The two sides are tied together, since the error written for an absent platform
 * is worded so that the classifier recognises it and the platform key can be cut back out. Nothing
 * here keeps state between calls.
 */
#include "core/shell/UpdateRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QSysInfo>
#include <array>

namespace hourbloom::updates {

namespace {

// Three parts, each a number or nothing (a part that is not a number).
std::array<std::optional<qulonglong>, 3> versionParts(QStringView text)
{
    if (text.startsWith(u'v')) {
        text = text.mid(1);
    }
    // Parts that are absent stay 0, so "v1.2" reads as 1, 2, 0, while "1.x.3" gives 1, nothing, 3.
    // A fourth part and beyond is ignored.
    std::array<std::optional<qulonglong>, 3> parts{0ull, 0ull, 0ull};
    const QList<QStringView> split = text.split(u'.');
    for (qsizetype i = 0; i < split.size() && i < 3; ++i) {
        bool ok = false;
        const qulonglong value = split[i].toULongLong(&ok);
        parts[std::size_t(i)] = ok ? std::optional<qulonglong>(value) : std::nullopt;
    }
    return parts;
}

// Writes to error on failure and leaves it alone on success, so callers clear it themselves. The
// pointer must not be null.
std::optional<QJsonObject> jsonObject(QByteArrayView json, QString* error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("the answer is not JSON: %1").arg(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = QStringLiteral("the answer is not a JSON object");
        return std::nullopt;
    }
    return document.object();
}

// Matching is case-sensitive, so the phrases must be spelled as the error texts spell them.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QLatin1String(word))) {
            return true;
        }
    }
    return false;
}

} // namespace

VersionGap compareVersions(QStringView a, QStringView b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    // Indexed by the part that differs, so the order must stay first, second, third.
    constexpr std::array newer{VersionGap::Major, VersionGap::Minor, VersionGap::Patch};
    // The first differing part decides. Local "v1.4.9" against remote "1.5.0" ties on 1, then 4 <
    // 5 gives Minor and the 9 is not looked at. With "1.x.3" against "1.2.4" the middle is skipped
    // and 3 < 4 gives Patch.
    for (std::size_t i = 0; i < 3; ++i) {
        if (!left[i] || !right[i]) {
            continue; // neither smaller nor larger
        }
        if (*left[i] < *right[i]) {
            return newer[i];
        }
        if (*left[i] > *right[i]) {
            return VersionGap::Lower;
        }
    }
    return VersionGap::Equal;
}

QString gapText(VersionGap gap)
{
    switch (gap) {
    case VersionGap::Major:
        return QStringLiteral("major");
    case VersionGap::Minor:
        return QStringLiteral("minor");
    case VersionGap::Patch:
        return QStringLiteral("patch");
    case VersionGap::Lower:
        return QStringLiteral("lower");
    case VersionGap::Equal:
        break;
    }
    return QStringLiteral("equal");
}

std::optional<QString> releaseTag(QByteArrayView json, QString* error)
{
    const std::optional<QJsonObject> object = jsonObject(json, error);
    if (!object) {
        return std::nullopt;
    }
    // An object with neither name returns nothing with an empty error, which lets a caller tell it
    // from text that could not be read.
    error->clear();
    for (const char* key : {"tag_name", "name"}) {
        const QJsonValue value = object->value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty()) {
            return value.toString();
        }
    }
    return std::nullopt;
}

QString platformKey()
{
    QString system = QSysInfo::kernelType();
    if (system == u"winnt") {
        system = QStringLiteral("windows");
    }
    const QString cpu = QSysInfo::currentCpuArchitecture();
    QString arch = cpu;
    // Qt's processor names become the ones used in the key, so 64-bit ARM Windows gives
    // "windows-aarch64". The exact "arm64" test must come before the prefix test, which would
    // match it too.
    if (cpu == u"i386") {
        arch = QStringLiteral("x86");
    } else if (cpu == u"arm64") {
        arch = QStringLiteral("aarch64");
    } else if (cpu.startsWith(u"arm")) {
        arch = QStringLiteral("arm");
    }
    return system + u'-' + arch;
}

std::optional<Manifest> readManifest(QByteArrayView json, const QString& platform, QString* error)
{
    const std::optional<QJsonObject> object = jsonObject(json, error);
    if (!object) {
        return std::nullopt;
    }
    const QJsonValue version = object->value(QLatin1String("version"));
    if (!version.isString() || version.toString().isEmpty()) {
        *error = QStringLiteral("the manifest has no `version`");
        return std::nullopt;
    }
    // A missing or wrongly typed value turns into an empty object at each step, so the one check
    // below covers no platforms, no entry and an empty entry.
    const QJsonObject entry =
        object->value(QLatin1String("platforms")).toObject().value(platform).toObject();
    // Keep this wording in step with classifyCheckFailure, which looks for its phrases, and
    // missingPlatform, which reads the key between the back quotes.
    if (entry.isEmpty()) {
        *error =
            QStringLiteral("the platform `%1` was not found on the response `platforms` object")
                .arg(platform);
        return std::nullopt;
    }
    Manifest manifest;
    manifest.version = version.toString();
    // Notes, date and signature may be absent and are then empty strings; a missing version or url
    // fails the read.
    manifest.notes = object->value(QLatin1String("notes")).toString();
    manifest.pubDate = object->value(QLatin1String("pub_date")).toString();
    manifest.url = entry.value(QLatin1String("url")).toString();
    manifest.signature = entry.value(QLatin1String("signature")).toString();
    if (manifest.url.isEmpty()) {
        *error = QStringLiteral("the manifest gives no `url` for `%1`").arg(platform);
        return std::nullopt;
    }
    error->clear();
    return manifest;
}

CheckFailure classifyCheckFailure(const QString& text, const QString& releaseHost)
{
    // Tested first, so a platform message stays one even if it also contains a network word.
    if (containsAny(text, {"platform"}) && containsAny(text, {"was not found on the response"}) &&
        containsAny(text, {"platforms"})) {
        return CheckFailure::PlatformMissing;
    }
    // The host needs its empty check because every text contains the empty string, which would
    // make each remaining failure a network one.
    if (containsAny(
            text, {"error sending request", "network", "timeout", "connect", "releases/latest"}) ||
        (!releaseHost.isEmpty() && text.contains(releaseHost))) {
        return CheckFailure::Network;
    }
    return CheckFailure::Other;
}

std::optional<QString> missingPlatform(const QString& text)
{
    // The trailing space keeps "platforms" from matching. In "the platform `linux-x86_64` was not
    // found" the quotes are at 13 and 26, so 12 characters from 14 on are returned.
    const qsizetype after = text.indexOf(QLatin1String("platform "));
    if (after < 0) {
        return std::nullopt;
    }
    const qsizetype open = text.indexOf(u'`', after);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'`', open + 1);
    if (close < 0) {
        return std::nullopt;
    }
    return text.mid(open + 1, close - open - 1);
}

DownloadFailure classifyDownloadFailure(const QString& text)
{
    if (text.contains(QLatin1String("onDownloadProgress is not a function"))) {
        return DownloadFailure::Incompatible;
    }
    if (containsAny(text, {"error sending request", "network", "timeout", "connect"})) {
        return DownloadFailure::Network;
    }
    return DownloadFailure::Other;
}

} // namespace hourbloom::updates
