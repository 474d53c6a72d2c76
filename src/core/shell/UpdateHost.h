#pragma once

#include "core/shell/UpdateRules.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace hourbloom {

// A newer release the update service found, with its manifest entry.
struct FoundUpdate
{
    QString version;
    QString body; // the release notes, may be empty
    updates::Manifest manifest;
};

struct ReleaseAnswer
{
    std::optional<QString> tag; // unknown when the answer names none
    QString error;              // set when the read failed
    bool ok() const { return error.isEmpty(); }
};

struct UpdateCheckAnswer
{
    std::optional<FoundUpdate> update; // nothing newer when empty
    QString error;
};

struct InstallOutcome
{
    enum class Kind
    {
        Installed,
        NotInstallable, // this copy is updated by the system's package manager
        Failed,
    };
    Kind kind = Kind::Failed;
    QString error;
};

// The program's own update service: the latest release of the project, the
// update manifest, and the download, check and install of a package. Each
// answer arrives later on the caller's thread, and only while `context` lives.
class UpdateHost
{
public:
    virtual ~UpdateHost() = default;

    // False where the program cannot update itself at all (tests, tools).
    virtual bool available() const = 0;
    virtual QString appVersion() const = 0;
    virtual void fetchLatestRelease(QObject* context,
                                    std::function<void(const ReleaseAnswer&)> done) = 0;
    virtual void checkForUpdate(QObject* context,
                                std::function<void(const UpdateCheckAnswer&)> done) = 0;
    virtual void downloadAndInstall(const FoundUpdate& update, QObject* context,
                                    std::function<void(const InstallOutcome&)> done) = 0;
    // Starts the installed version and ends this one.
    virtual bool restart() = 0;
    // The code-hosting service's host name, which failure texts may carry.
    virtual QString releaseHost() const = 0;
};

// Where there is no update service: nothing is checked, nothing is offered.
class NoUpdateHost final : public UpdateHost
{
public:
    bool available() const override { return false; }
    QString appVersion() const override;
    void fetchLatestRelease(QObject* context,
                            std::function<void(const ReleaseAnswer&)> done) override;
    void checkForUpdate(QObject*, std::function<void(const UpdateCheckAnswer&)>) override {}
    void downloadAndInstall(const FoundUpdate&, QObject*,
                            std::function<void(const InstallOutcome&)>) override
    {
    }
    bool restart() override { return false; }
    QString releaseHost() const override { return {}; }
};

} // namespace hourbloom
