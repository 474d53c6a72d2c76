#pragma once

#include "core/shell/UpdateHost.h"

#include <QByteArray>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace hourbloom {

// Where releases and packages come from, and where a package goes.
struct UpdateConfig
{
    QString appVersion;
    QUrl releaseUrl;           // the code host's latest release
    QUrl manifestUrl;          // the update manifest
    QByteArray publicKey;      // minisign public key, Base64
    QString platform;          // the manifest's platform key
    QString installTarget;     // the AppImage this program runs from; empty otherwise
    bool runInstaller = false; // Windows: the target is an installer to start
    int timeoutMs = 20'000;    // without a byte moving, a request fails
    qint64 maxPackageBytes = qint64(1) << 30;
    bool allowLoopbackHttp = false; // for tests against a local server

    // From the build's settings and the environment.
    static UpdateConfig fromBuild();
};

// The update service over HTTPS: every address and redirect must be https,
// every request times out, and a package is written where it could run only
// after its minisign signature checked out against the built-in public key.
class NetworkUpdateHost final : public UpdateHost
{
public:
    explicit NetworkUpdateHost(UpdateConfig config);
    ~NetworkUpdateHost() override;

    bool available() const override { return !m_config.manifestUrl.isEmpty(); }
    QString appVersion() const override { return m_config.appVersion; }
    void fetchLatestRelease(QObject* context,
                            std::function<void(const ReleaseAnswer&)> done) override;
    void checkForUpdate(QObject* context,
                        std::function<void(const UpdateCheckAnswer&)> done) override;
    void downloadAndInstall(const FoundUpdate& update, QObject* context,
                            std::function<void(const InstallOutcome&)> done) override;
    bool restart() override;
    QString releaseHost() const override { return m_config.releaseUrl.host(); }

private:
    using Done = std::function<void(const QByteArray& body, const QString& error)>;
    bool acceptable(const QUrl& url) const;
    QNetworkReply* request(const QUrl& url, const QByteArray& accept, QString* error);
    // A small answer (JSON), read whole.
    void get(const QUrl& url, const QByteArray& accept, QObject* context, Done done);
    QString failureText(QNetworkReply* reply) const;

    UpdateConfig m_config;
    std::unique_ptr<QNetworkAccessManager> m_network; // made with the first request
};

} // namespace hourbloom
