#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

class QLocalSocket;

namespace hourbloom {

// One Hourbloom per data folder, so no two processes write the same plan: a
// lock file beside the data, and a local socket (in the user's private
// runtime folder) through which a second start asks the first to come forward.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    enum class Claim
    {
        Taken,       // this process is the one
        HeldByOther, // another Hourbloom runs on this data
        Failed,      // the lock cannot be made (the folder is not writable)
    };

    explicit SingleInstance(const QString& dataDirectory, QObject* parent = nullptr);
    ~SingleInstance() override;

    Claim claim(QString* error);
    // As the one: answers later starts from now on.
    bool listen(QString* error);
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
