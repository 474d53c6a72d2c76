#pragma once

#include <QDateTime>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <optional>

class QLocalSocket;

namespace hourbloom {

// One Hourbloom per data folder, so no two processes write the same plan: a
// lock file beside the data, and a local socket (in the user's private
// runtime folder, and only there) through which a second start asks the first
// to come forward.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    enum class Claim
    {
        Taken,           // this process is the one
        HeldByOther,     // another Hourbloom on this machine runs on this data
        HeldByOtherHost, // the lock names another machine: its Hourbloom may run there
        Failed,          // the lock cannot be written (a full disk, a folder not writable)
    };

    // What the lock file says of the process that holds it.
    struct Holder
    {
        QString host;
        qint64 pid = 0;
        QDateTime written; // when the lock file was last written
    };

    explicit SingleInstance(const QString& dataDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim(QString* error);
    std::optional<Holder> holder() const;
    // Takes over a lock another machine holds, once the user said its
    // Hourbloom no longer runs with this data (a folder restored or moved).
    bool takeOver(QString* error);
    // As the one: answers later starts from now on. Without a private runtime
    // folder nothing listens: the lock alone guards the data.
    bool listen(QString* error);
    // The socket's path; empty without a private runtime folder.
    const QString& socketPath() const { return m_socketPath; }
    // As a later start: asks the running one to show its window.
    bool askToRaise();

    static constexpr QByteArrayView raiseRequest = "raise\n";

Q_SIGNALS:
    void raiseRequested();

private:
    void answer(QLocalSocket* socket);

    QString m_lockPath;
    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};

} // namespace hourbloom
