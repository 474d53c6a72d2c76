/*
 * Looks up the latest release and the update manifest over the network, and passes a chosen
 * package on to PackageInstall. Both lookups go through get(), which reads a short body whole,
 * while the package download uses request() directly; address checks, timeout and redirects are
 * set up there for both paths. When a reply is cut off here, the reason is stored on it as the
 * "refusal" property, and failureText() prefers that to the network error. Failures found before a
 * request is sent are posted through a zero timer, so the callback does not run inside the call
 * that received it.
 */
#include "app/NetworkUpdateHost.h"

#include "app/Loopback.h"
#include "app/PackageInstall.h"
#include "core/common/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace hourbloom {

namespace {

// JSON answers are small; anything larger is not what was asked for.
constexpr qint64 maxAnswerBytes = 1 << 20;

} // namespace

// Strings come from the build's constants, the install target from the platform. Without APPIMAGE
// in the environment the target stays empty outside Windows, and downloadAndInstall() and
// restart() both take an empty target as "this copy cannot replace itself".
UpdateConfig UpdateConfig::fromBuild()
{
    UpdateConfig config;
    config.appVersion = QString::fromLatin1(identity::version);
    config.releaseUrl = QUrl(QString::fromLatin1(identity::releaseEndpoint));
    config.manifestUrl = QUrl(QString::fromLatin1(identity::updateEndpoint));
    config.publicKey = QByteArray(identity::updatePublicKey);
    config.platform = updates::platformKey();
#ifdef Q_OS_WIN
    // The verified installer is kept in the temporary folder and started there.
    config.installTarget = QDir(QDir::tempPath()).filePath(QStringLiteral("hourbloom-setup.exe"));
    config.runInstaller = true;
#else
    // An AppImage is one file the program may replace; anything else is the
    // package manager's to update.
    config.installTarget = qEnvironmentVariable("APPIMAGE");
#endif
    return config;
}

NetworkUpdateHost::NetworkUpdateHost(UpdateConfig config) : m_config(std::move(config)) {}

NetworkUpdateHost::~NetworkUpdateHost() = default;

// Applied to the first address and again to each redirect. An empty or host-less address fails at
// the first test, so an unset manifest address is refused here and nothing is sent. Plain http
// needs both the configuration flag and a loopback host.
bool NetworkUpdateHost::acceptable(const QUrl& url) const
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (url.scheme() == u"https") {
        return true;
    }
    return m_config.allowLoopbackHttp && url.scheme() == u"http" && isLoopback(url);
}

QNetworkReply* NetworkUpdateHost::request(const QUrl& url, const QByteArray& accept, QString* error)
{
    if (!acceptable(url)) {
        *error = QStringLiteral("refused to fetch %1: only https addresses are used")
                     .arg(url.toDisplayString());
        return nullptr;
    }
    // The manager is the parent of its replies, so unfinished ones are destroyed together with
    // this host. The handlers that hold `this` rely on that. m_config is declared before m_network
    // and therefore outlives it during destruction.
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", accept);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(QString::fromLatin1(identity::productName),
                                                  m_config.appVersion));
    // When the time runs out Qt aborts the reply, which shows up as a cancelled operation. That is
    // why failureText() words a cancel without a stored refusal as a timeout.
    request.setTransferTimeout(m_config.timeoutMs);
    // With this policy Qt holds a redirect until redirectAllowed() is emitted, so the handler
    // below must answer in both of its branches: allow it or abort.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // Five redirects in a row may be followed; a sixth ends the reply with an error.
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = m_network->get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl& to) {
        if (acceptable(to)) {
            Q_EMIT reply->redirectAllowed();
        } else {
            // Stored before abort(), because abort() makes the reply finish and the finished
            // handlers read this property.
            reply->setProperty("refusal",
                               QStringLiteral("refused a redirect to %1: only https addresses "
                                              "are followed")
                                   .arg(to.toDisplayString()));
            reply->abort();
        }
    });
    return reply;
}

// The order decides which cause is named. A refused redirect may still carry its status 302, and
// an oversized answer its 200, so the stored refusal comes first. Next comes a status outside 200
// to 299: a missing page reads "HTTP 404: Not Found" rather than Qt's own error text. What remains
// is a transport failure.
QString NetworkUpdateHost::failureText(QNetworkReply* reply) const
{
    if (const QString refusal = reply->property("refusal").toString(); !refusal.isEmpty()) {
        return refusal;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300)) {
        return QStringLiteral("HTTP %1: %2")
            .arg(status.toInt())
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    }
    // request().url() is the address first asked for, even if redirects led elsewhere since.
    const QString url = reply->request().url().toDisplayString();
    if (reply->error() == QNetworkReply::OperationCanceledError ||
        reply->error() == QNetworkReply::TimeoutError) {
        return QStringLiteral("error sending request for url (%1): operation timed out (timeout)")
            .arg(url);
    }
    return QStringLiteral("error sending request for url (%1): %2").arg(url, reply->errorString());
}

// Calls `done` with either a body and an empty error, or an empty body and a reason. Callers must
// test the error, not the body, since a successful answer can be empty too. If `context` is
// destroyed first, `done` is not called.
void NetworkUpdateHost::get(const QUrl& url, const QByteArray& accept, QObject* context, Done done)
{
    QString error;
    QNetworkReply* reply = request(url, accept, &error);
    if (!reply) {
        QTimer::singleShot(0, context, [done = std::move(done), error] { done({}, error); });
        return;
    }
    // Counts the bytes that really arrive instead of relying on an announced length. Exactly
    // 1048576 bytes still pass; one more stops the transfer.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received) {
        if (received > maxAnswerBytes) {
            reply->setProperty("refusal", QStringLiteral("the answer is larger than expected"));
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, context,
                     [this, reply, done = std::move(done)] {
                         // Deferred, because the reply is still emitting its signal and is read
                         // below.
                         reply->deleteLater();
                         // The refusal counts on its own, so an answer over the limit fails even
                         // if the reply itself reports no error.
                         const bool failed = reply->error() != QNetworkReply::NoError ||
                                             !reply->property("refusal").toString().isEmpty();
                         if (failed) {
                             done({}, failureText(reply));
                             return;
                         }
                         done(reply->readAll(), {});
                     });
}

void NetworkUpdateHost::fetchLatestRelease(QObject* context,
                                           std::function<void(const ReleaseAnswer&)> done)
{
    // Caught here for a message that fits; request() would refuse the empty address as not being
    // https.
    if (m_config.releaseUrl.isEmpty()) {
        QTimer::singleShot(0, context, [done = std::move(done)] {
            done({std::nullopt, QStringLiteral("this build has no release address")});
        });
        return;
    }
    get(m_config.releaseUrl, "application/vnd.github.v3+json", context,
        [done = std::move(done)](const QByteArray& body, const QString& error) {
            if (!error.isEmpty()) {
                done({std::nullopt, error});
                return;
            }
            QString readError;
            const std::optional<QString> tag = updates::releaseTag(body, &readError);
            done({tag, readError});
        });
}

// There are three kinds of answer: an update, an error, or neither of the two, which means this
// version is current. Callers have to tell the last two apart by whether the error is empty.
void NetworkUpdateHost::checkForUpdate(QObject* context,
                                       std::function<void(const UpdateCheckAnswer&)> done)
{
    get(m_config.manifestUrl, "application/json", context,
        [this, done = std::move(done)](const QByteArray& body, const QString& error) {
            if (!error.isEmpty()) {
                done({std::nullopt, error});
                return;
            }
            QString readError;
            const std::optional<updates::Manifest> manifest =
                updates::readManifest(body, m_config.platform, &readError);
            if (!manifest) {
                done({std::nullopt, readError});
                return;
            }
            const updates::VersionGap gap =
                updates::compareVersions(m_config.appVersion, manifest->version);
            // Only these two results mean there is nothing to offer; any other outcome of the
            // comparison presents the manifest's version as an update.
            if (gap == updates::VersionGap::Lower || gap == updates::VersionGap::Equal) {
                done({std::nullopt, {}});
                return;
            }
            done({FoundUpdate{manifest->version, manifest->notes, *manifest}, {}});
        });
}

// Target, key and signature are examined before the network is touched, so no package is
// downloaded that could not be checked or put in place. A missing target is reported as
// NotInstallable, the other problems as Failed.
void NetworkUpdateHost::downloadAndInstall(const FoundUpdate& update, QObject* context,
                                           std::function<void(const InstallOutcome&)> done)
{
    // Moves `done` out of the enclosing function, so it may be used once only, and each use is
    // followed by a return.
    const auto later = [context, &done](InstallOutcome outcome) {
        QTimer::singleShot(0, context, [done = std::move(done), outcome] { done(outcome); });
    };
    if (m_config.installTarget.isEmpty()) {
        later({InstallOutcome::Kind::NotInstallable,
               QStringLiteral("this copy is not an AppImage; the system's package manager "
                              "updates it")});
        return;
    }
    QString error;
    const std::optional<minisign::PublicKey> key =
        minisign::parsePublicKey(m_config.publicKey, &error);
    if (!key) {
        later({InstallOutcome::Kind::Failed,
               QStringLiteral("refused the package: %1, so no package can be checked; nothing "
                              "was installed")
                   .arg(m_config.publicKey.isEmpty()
                            ? QStringLiteral("no update public key is configured")
                            : error)});
        return;
    }
    // The manifest carries the whole signature file wrapped in Base64. Decoding is strict because
    // the default mode skips invalid characters, which would pass damaged text on to the parser.
    const auto signatureFile = QByteArray::fromBase64Encoding(
        update.manifest.signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    std::optional<minisign::Signature> signature;
    // Tested separately, since empty text decodes without an error and would otherwise reach the
    // parser as an empty file.
    if (update.manifest.signature.isEmpty()) {
        error = QStringLiteral("the package has no signature");
    } else if (!signatureFile) {
        error = QStringLiteral("the package signature is not Base64");
    } else {
        signature = minisign::parseSignature(signatureFile.decoded, &error);
    }
    if (!signature) {
        later({InstallOutcome::Kind::Failed,
               QStringLiteral("refused the package: %1; nothing was installed").arg(error)});
        return;
    }
    QNetworkReply* reply = request(QUrl(update.manifest.url), "application/octet-stream", &error);
    if (!reply) {
        later({InstallOutcome::Kind::Failed, error});
        return;
    }
    // The caller's callback is moved into a wrapper that takes its place. The installer is started
    // only after PackageInstall reports Installed, and if it does not start, that success is
    // turned into a failure.
    if (m_config.runInstaller) {
        // The installer runs once it checked out, in the mode the build names.
        done = [done = std::move(done),
                installer = m_config.installTarget](const InstallOutcome& outcome) {
            if (outcome.kind != InstallOutcome::Kind::Installed) {
                done(outcome);
                return;
            }
            // The mode becomes one upper-case switch: a mode spelled "quiet" would be passed as
            // "/QUIET".
            const bool started = QProcess::startDetached(
                installer, {QStringLiteral("/") +
                            QString::fromLatin1(identity::windowsInstallMode).toUpper()});
            done(started ? outcome
                         : InstallOutcome{InstallOutcome::Kind::Failed,
                                          QStringLiteral("could not install: the installer "
                                                         "did not start")});
        };
    }
    // From here PackageInstall looks after the reply and deletes it when done. The last argument
    // lends it failureText(), so download errors read the same as those of the lookups.
    PackageInstall::start(reply, m_config.installTarget, m_config.maxPackageBytes, *key,
                          std::move(*signature), context, std::move(done),
                          [this](QNetworkReply* failed) { return failureText(failed); });
}

// True means a restart is under way; quit() only asks the event loop to end, so the caller still
// gets the result. In the shell command "hourbloom-restart" becomes $0, this process id $1 and the
// target $2. Passing them as arguments, not as script text, keeps a path with spaces or quotes
// intact. `kill -0` sends no signal and merely tests whether the process still exists.
bool NetworkUpdateHost::restart()
{
    if (m_config.installTarget.isEmpty()) {
        return false;
    }
    // downloadAndInstall() has already started the installer by now, so leaving is all that
    // remains to be done.
    if (m_config.runInstaller) {
        // The installer replaces this program and starts the new one.
        QCoreApplication::quit();
        return true;
    }
    // The new copy waits until this one has let go of the data, then starts.
    const bool started = QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; exec \"$2\""),
         QStringLiteral("hourbloom-restart"), QString::number(QCoreApplication::applicationPid()),
         m_config.installTarget});
    // If the shell could not be started the program keeps running, so the user is not left without
    // one.
    if (started) {
        QCoreApplication::quit();
    }
    return started;
}

} // namespace hourbloom
