#pragma once

#include "app/Minisign.h"
#include "core/shell/UpdateHost.h"

#include <QFile>
#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace hourbloom {

// One package on its way in: written beside the file it replaces without the
// run bit, hashed as it arrives, checked against its signature, and only then
// given the target's permissions, flushed to disk and renamed over it. On any
// failure the partial file goes and the installed one is left as it was.
class PackageInstall final : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const InstallOutcome&)>;

    // Takes `reply`, which must not have finished yet.
    static void start(QNetworkReply* reply, const QString& target, qint64 maxBytes,
                      minisign::PublicKey key, minisign::Signature signature, QObject* context,
                      Done done, std::function<QString(QNetworkReply*)> failureText);

    ~PackageInstall() override;

private:
    PackageInstall(QNetworkReply* reply, const QString& target, qint64 maxBytes,
                   minisign::PublicKey key, minisign::Signature signature, QObject* context,
                   Done done, std::function<QString(QNetworkReply*)> failureText);
    void onData();
    void onFinished();
    QString install();
    void finish(InstallOutcome outcome);

    QNetworkReply* m_reply;
    QString m_target;
    qint64 m_maxBytes;
    qint64 m_received = 0;
    minisign::PublicKey m_key;
    minisign::Signature m_signature;
    minisign::Hasher m_hasher;
    QFile m_file;
    bool m_installed = false;
    QPointer<QObject> m_context;
    Done m_done;
    std::function<QString(QNetworkReply*)> m_failureText;
    QString m_error; // the first failure of our own
};

} // namespace hourbloom
