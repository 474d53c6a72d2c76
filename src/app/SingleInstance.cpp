#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcInstance, "hourbloom.instance")

namespace {

constexpr int answerWaitMs = 1000;
// The first start may still be opening its window when the second asks.
constexpr int raiseRetryMs = 5000;

QString socketPathFor(const QString& dataDirectory)
{
    // Each data folder has its own socket, named after its path.
    const QByteArray hash = QCryptographicHash::hash(QDir(dataDirectory).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16);
    // The runtime folder belongs to the user alone (mode 0700), so no other
    // user can reach the socket or put one in its place.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime).filePath(
        QStringLiteral("hourbloom-%1.socket").arg(QString::fromLatin1(hash)));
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
    if (m_lock.error() == QLockFile::LockFailedError) {
        return Claim::HeldByOther;
    }
    *error = QStringLiteral("cannot lock %1").arg(m_lockPath);
    return Claim::Failed;
}

bool SingleInstance::listen(QString* error)
{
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
