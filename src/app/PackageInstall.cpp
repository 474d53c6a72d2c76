/*
 * Streams a network reply into a randomly named file next to the target and moves it over the
 * target once minisign::verify() accepts it. onData() hashes and writes the chunks; onFinished()
 * takes what is left, runs install() and reports through finish(). A failure found while receiving
 * is kept in m_error before the reply is aborted, so it wins over the network error that the abort
 * causes. The object is a child of the reply and is destroyed with it, and the destructor removes
 * the file unless it was installed.
 */
#include "app/PackageInstall.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace hourbloom {

namespace {

// What follows "refused the package:" or "could not install:" in a failure.
QString refused(const QString& reason)
{
    return QStringLiteral("refused the package: %1; nothing was installed").arg(reason);
}

// A rename changes the folder's entries, so the folder itself has to be synced for the new name to
// survive a power loss. Elsewhere than on Unix this does nothing and reports success.
bool syncFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
#else
    Q_UNUSED(folder);
    return true;
#endif
}

} // namespace

void PackageInstall::start(QNetworkReply* reply, const QString& target, qint64 maxBytes,
                           minisign::PublicKey key, minisign::Signature signature, QObject* context,
                           Done done, std::function<QString(QNetworkReply*)> failureText)
{
    // Owned by the reply: goes when the reply goes.
    new PackageInstall(reply, target, maxBytes, key, std::move(signature), context, std::move(done),
                       std::move(failureText));
}

// The file lies in the target's folder because a rename cannot cross file systems. Its name ends
// in a random number padded to 16 hex digits (255 gives 00000000000000ff), and NewOnly makes
// opening fail if that name is already there.
PackageInstall::PackageInstall(QNetworkReply* reply, const QString& target, qint64 maxBytes,
                               minisign::PublicKey key, minisign::Signature signature,
                               QObject* context, Done done,
                               std::function<QString(QNetworkReply*)> failureText)
    : QObject(reply), m_reply(reply), m_target(target), m_maxBytes(maxBytes), m_key(key),
      m_signature(std::move(signature)),
      m_file(QFileInfo(target).absoluteDir().filePath(
          QStringLiteral(".hourbloom-update-%1")
              .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')))),
      m_context(context), m_done(std::move(done)), m_failureText(std::move(failureText))
{
    // A new file of its own, without any run bit; it gets one only once checked.
    // (A QTemporaryFile keeps its handle open past close(), and a file open
    // for writing cannot be run.)
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly) ||
        !m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        m_error = QStringLiteral("cannot write beside %1: %2").arg(target, m_file.errorString());
    }
    connect(reply, &QNetworkReply::readyRead, this, &PackageInstall::onData);
    connect(reply, &QNetworkReply::finished, this, &PackageInstall::onFinished);
    // Aborted only after the slots are connected, because the finished signal is what brings
    // m_error to the caller.
    if (!m_error.isEmpty()) {
        reply->abort();
    }
}

PackageInstall::~PackageInstall()
{
    // Also covers a reply destroyed halfway, when onFinished() has not run.
    if (!m_installed) {
        m_file.remove();
    }
}

void PackageInstall::onData()
{
    // Read even after a failure, so that leftover data is drained and dropped.
    const QByteArray chunk = m_reply->readAll();
    if (!m_error.isEmpty()) {
        return;
    }
    m_received += chunk.size();
    // Checked before hashing and writing, so the file does not grow past the limit. With a limit
    // of 100, chunks of 60 and 40 pass, and one further byte is refused.
    if (m_received > m_maxBytes) {
        m_error = refused(QStringLiteral("it is larger than %1 bytes").arg(m_maxBytes));
        // abort() can lead through onFinished() back into onData(), which is why m_error is set
        // first.
        m_reply->abort();
        return;
    }
    m_hasher.add(chunk.constData(), chunk.size());
    if (m_file.write(chunk) != chunk.size()) {
        m_error = QStringLiteral("cannot write the package: %1").arg(m_file.errorString());
        m_reply->abort();
    }
}

void PackageInstall::onFinished()
{
    // Bytes may still be waiting after the last readyRead. Taking them can itself set m_error, so
    // this comes before the error is looked at.
    onData();
    QString error = m_error;
    if (error.isEmpty() && m_reply->error() != QNetworkReply::NoError) {
        error = m_failureText(m_reply);
    }
    if (error.isEmpty()) {
        error = install();
    }
    if (!error.isEmpty()) {
        m_file.remove();
        finish({InstallOutcome::Kind::Failed, error});
    } else {
        finish({InstallOutcome::Kind::Installed, {}});
    }
    m_reply->deleteLater();
}

QString PackageInstall::install()
{
    // Empties QFile's own buffer, so a full disk shows up here and the fsync() below covers all
    // the data.
    if (!m_file.flush()) {
        return QStringLiteral("cannot write the package: %1").arg(m_file.errorString());
    }
    const std::array<unsigned char, 64> hash = m_hasher.finish();
    QString reason;
    // The callback rereads the file for signatures over the whole package. Its size must match the
    // bytes received, so a short read is not taken for the package.
    const bool verified = minisign::verify(
        m_key, m_signature, hash,
        [this]() -> std::optional<QByteArray> {
            if (!m_file.seek(0)) {
                return std::nullopt;
            }
            QByteArray all = m_file.readAll();
            return all.size() == m_received ? std::optional<QByteArray>(std::move(all))
                                            : std::nullopt;
        },
        &reason);
    if (!verified) {
        return refused(reason);
    }
    // Checked: now it may run, with the permissions of the file it replaces.
    QFileDevice::Permissions permissions = QFileInfo(m_target).permissions();
    // The owner's rights are added to those of the target: 0644 becomes 0744, and a target that
    // does not exist yet gives 0700.
    permissions |= QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!m_file.setPermissions(permissions)) {
        return QStringLiteral("could not install: cannot set the run bit: %1")
            .arg(m_file.errorString());
    }
#ifdef Q_OS_UNIX
    // Contents go to disk before the rename; otherwise a crash could leave the target's name on an
    // incomplete file.
    if (::fsync(m_file.handle()) != 0) {
        return QStringLiteral("could not install: the package could not be flushed to disk");
    }
#endif
    const QString written = m_file.fileName();
    // A file still open for writing cannot be run ("text file busy").
    m_file.close();
#ifdef Q_OS_WIN
    // Windows renames only onto a free name; the target is a downloaded installer.
    QFile::remove(m_target);
#endif
    if (std::rename(QFile::encodeName(written).constData(),
                    QFile::encodeName(m_target).constData()) != 0) {
        return QStringLiteral("could not install: cannot replace %1").arg(m_target);
    }
    // Set straight after the rename, since from now on the destructor has nothing to clean up. The
    // folder sync's result is ignored because the package is already in place.
    m_installed = true;
    syncFolder(QFileInfo(m_target).absolutePath());
    return {};
}

void PackageInstall::finish(InstallOutcome outcome)
{
    // The context pointer turns null when its object is destroyed, and then nobody is told.
    // Clearing m_done before the call keeps a second report from going out.
    if (m_context && m_done) {
        std::exchange(m_done, nullptr)(outcome);
    }
}

} // namespace hourbloom
