#include "core/common/Clock.h"

#include <QDateTime>

namespace hourbloom {

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace hourbloom
