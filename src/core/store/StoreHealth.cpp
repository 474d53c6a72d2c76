/*
 * Remembers the first read failure for good and the latest write failure until a save works,
 * signalling writes only when their state changes.
 */
#include "core/store/StoreHealth.h"

namespace hourbloom {

void StoreHealth::reportReadFailure(const QString& key, const QString& error)
{
    if (m_firstError.isNull()) {
        // Null means no failure, so an error without text needs words.
        m_firstError = error.isNull() ? QStringLiteral("unknown error") : error;
    }
    Q_EMIT readFailed(key, error);
}

void StoreHealth::reportWrite(bool ok, const QString& error)
{
    if (ok) {
        if (!m_writeError.isNull()) {
            m_writeError = QString();
            Q_EMIT writeRecovered();
        }
        return;
    }
    const bool first = m_writeError.isNull();
    m_writeError = error.isNull() ? QStringLiteral("unknown error") : error;
    if (first) {
        Q_EMIT writeFailed(m_writeError);
    }
}

} // namespace hourbloom
