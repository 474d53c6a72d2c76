#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hourbloom {

Q_LOGGING_CATEGORY(lcInstance, "hourbloom.instance")

namespace {

constexpr int answerWaitMs = 1000;
// The first start may still be opening its window when the second asks.
constexpr int raiseRetryMs = 5000;

// The folder when it is this user's alone (mode 0700), else nothing: no
// other user can reach a socket there, or put one in its place first.
QString privateFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        return {};
    }
#ifdef Q_OS_UNIX
    struct stat status; // filled by lstat
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 07777) != 0700) {
        return {};
    }
#endif
    return folder;
}

QString socketPathFor(const QString& dataDirectory)
{
    // Each data folder has its own socket, named after its path.
    const QByteArray hash = QCryptographicHash::hash(QDir(dataDirectory).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    const QString runtime =
        privateFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    return runtime.isEmpty()
               ? QString()
               : QDir(runtime).filePath(
                     QStringLiteral("hourbloom-%1.socket").arg(QString::fromLatin1(hash)));
}

bool processRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    return pid > 0;
#endif
}

// Why no file can be written beside the lock now; empty when one can.
QString whyNotWritable(const QString& folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral(".hourbloom-write-check")));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return probe.errorString();
    }
    const bool written = probe.write("x", 1) == 1 && probe.flush();
    const QString reason = written ? QString() : probe.errorString();
    probe.close();
    probe.remove();
    return reason;
}

} // namespace

SingleInstance::SingleInstance(const QString& dataDirectory, QObject* parent)
    : QObject(parent), m_lockPath(QDir(dataDirectory).filePath(QStringLiteral("hourbloom.lock"))),
      m_socketPath(socketPathFor(dataDirectory)), m_lock(m_lockPath)
{
    // A lock whose process is gone is taken over at once, however recent.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            answer(socket);
        }
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

SingleInstance::Claim SingleInstance::claim(QString* error)
{
    if (!QDir().mkpath(QFileInfo(m_lockPath).absolutePath())) {
        *error = QStringLiteral("cannot create the folder of %1").arg(m_lockPath);
        return Claim::Failed;
    }
    if (m_lock.tryLock(0)) {
        return Claim::Taken;
    }
    const QString folder = QFileInfo(m_lockPath).absolutePath();
    if (m_lock.error() == QLockFile::LockFailedError) {
        const std::optional<Holder> owner = holder();
        if (owner && !owner->host.isEmpty() && owner->host != QSysInfo::machineHostName()) {
            return Claim::HeldByOtherHost;
        }
        // A lock whose process is gone is taken over, unless it cannot be
        // replaced: that is a disk that cannot be written, not a second start.
        if (owner && processRuns(owner->pid)) {
            return Claim::HeldByOther;
        }
        if (const QString reason = whyNotWritable(folder); !reason.isEmpty()) {
            *error = QStringLiteral("cannot write the lock %1 (%2); the Hourbloom that left it "
                                    "no longer runs")
                         .arg(m_lockPath, reason);
            return Claim::Failed;
        }
        return Claim::HeldByOther;
    }
    const QString reason = whyNotWritable(folder);
    *error = QStringLiteral("cannot write the lock %1 (%2)")
                 .arg(m_lockPath, reason.isEmpty() ? QStringLiteral("unknown error") : reason);
    return Claim::Failed;
}

std::optional<SingleInstance::Holder> SingleInstance::holder() const
{
    Holder owner;
    QString application;
    if (!m_lock.getLockInfo(&owner.pid, &owner.host, &application)) {
        return std::nullopt;
    }
    owner.written = QFileInfo(m_lockPath).lastModified();
    return owner;
}

bool SingleInstance::takeOver(QString* error)
{
    if (!m_lock.removeStaleLockFile() && QFile::exists(m_lockPath)) {
        *error = QStringLiteral("cannot remove the lock %1").arg(m_lockPath);
        return false;
    }
    if (m_lock.tryLock(0)) {
        return true;
    }
    *error = QStringLiteral("cannot write the lock %1").arg(m_lockPath);
    return false;
}

bool SingleInstance::listen(QString* error)
{
    if (m_server.isListening()) {
        return true;
    }
    if (m_socketPath.isEmpty()) {
        *error = QStringLiteral("no private runtime folder (XDG_RUNTIME_DIR, mode 0700) to listen "
                                "in; a second start cannot bring this window forward");
        return false;
    }
    // The lock is ours, so a socket left at the path is from a process that died.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server.listen(m_socketPath)) {
        *error =
            QStringLiteral("cannot listen on %1: %2").arg(m_socketPath, m_server.errorString());
        return false;
    }
    return true;
}

void SingleInstance::answer(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            // Nothing but the one short request is ever sent.
            if (socket->bytesAvailable() > raiseRequest.size()) {
                socket->abort();
            }
            return;
        }
        const QByteArray line = socket->readLine(raiseRequest.size() + 1);
        if (line == raiseRequest) {
            qCInfo(lcInstance) << "Another start asked for the window";
            Q_EMIT raiseRequested();
        } else {
            qCWarning(lcInstance) << "Ignored an unknown request on the instance socket";
        }
        socket->disconnectFromServer();
    });
}

bool SingleInstance::askToRaise()
{
    if (m_socketPath.isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(raiseRetryMs);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(answerWaitMs)) {
            socket.write(raiseRequest.data(), raiseRequest.size());
            const bool sent = socket.waitForBytesWritten(answerWaitMs);
            socket.disconnectFromServer();
            return sent;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(100);
    }
}

} // namespace hourbloom
