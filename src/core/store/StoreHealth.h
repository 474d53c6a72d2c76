#pragma once

#include <QObject>
#include <QString>

namespace hourbloom {

// Whether the stored data could be read this run. A failed read is reported
// here so the window can say so instead of showing an empty plan.
class StoreHealth final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void reportReadFailure(const QString& key, const QString& error);
    // How the last save ended; a failure stays until a save works again.
    void reportWrite(bool ok, const QString& error);
    bool isFailingToWrite() const { return !m_writeError.isNull(); }
    const QString& writeError() const { return m_writeError; }
    bool hasFailed() const { return !m_firstError.isNull(); }
    // The reason of the first failure; null while every read worked.
    const QString& firstError() const { return m_firstError; }

Q_SIGNALS:
    void readFailed(const QString& key, const QString& error);
    void writeFailed(const QString& error);
    // Saving works again after a failure.
    void writeRecovered();

private:
    QString m_firstError;
    QString m_writeError;
};

} // namespace hourbloom
