#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// What the update check decides from versions, release answers, manifests and
// failure texts; no network here.
namespace hourbloom::updates {

enum class VersionGap
{
    Major, // the remote version is newer in its first part
    Minor,
    Patch,
    Lower, // the local version is newer
    Equal,
};

// Local `a` against remote `b`: one leading "v" dropped, three dot-separated
// numbers, a part that is not a number counting as equal.
VersionGap compareVersions(QStringView a, QStringView b);
QString gapText(VersionGap gap);

// The release answer's `tag_name`, else its `name`; nothing when it has neither.
// Text that is not a JSON object fails with `error` set.
std::optional<QString> releaseTag(QByteArrayView json, QString* error);

// The running system as the manifest's `platforms` names it, e.g. "linux-x86_64".
QString platformKey();

struct Manifest
{
    QString version;
    QString notes;
    QString pubDate;
    QString url;       // where the package lies
    QString signature; // Base64 of the minisign signature file
};

// The manifest's entry for `platform`; nothing, with `error` set, when the text
// is not a manifest or has no entry for the platform.
std::optional<Manifest> readManifest(QByteArrayView json, const QString& platform, QString* error);

enum class CheckFailure
{
    PlatformMissing,
    Network,
    Other,
};

// `releaseHost` is the code-hosting service's host name (empty when none is set).
CheckFailure classifyCheckFailure(const QString& text, const QString& releaseHost);
// The platform key in the first back quotes after "platform ", or nothing.
std::optional<QString> missingPlatform(const QString& text);

enum class DownloadFailure
{
    Incompatible,
    Network,
    Other,
};

DownloadFailure classifyDownloadFailure(const QString& text);

} // namespace hourbloom::updates
