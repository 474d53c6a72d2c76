#include "StoreHealth.h"

namespace hourbloom {

void StoreHealth::reportReadFailure(const QString& key, const QString& error)
{
    if (m_firstError.isNull()) {
        m_firstError = error.isNull() ? QStringLiteral("unknown error") : error;
    }
    Q_EMIT readFailed(key, error);
}

} // namespace hourbloom
