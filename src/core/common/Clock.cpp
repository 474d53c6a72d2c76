#include "core/common/Clock.h"

#include <QDateTime>
#include <chrono>
#include <ctime>

namespace hourbloom {

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

qint64 SystemClock::steadyMs() const
{
#ifdef CLOCK_BOOTTIME
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts); // cannot fail for a clock the kernel has
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
#else
    // Elsewhere the monotonic clock is the nearest there is.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

} // namespace hourbloom
