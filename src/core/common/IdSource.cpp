/*
 * Hands out strictly rising ids that follow the clock, or the last id when that is ahead.
 */
#include "core/common/IdSource.h"

#include "core/common/Clock.h"

#include <algorithm>

namespace hourbloom {

qint64 IdSource::next()
{
    // With m_last at 1000 and the clock at 990, the next id is 1001.
    m_last = std::max(m_clock.nowMs(), m_last + 1);
    return m_last;
}

void IdSource::reserveUpTo(qint64 id)
{
    if (id < earliestPlausibleMs || id > m_clock.nowMs() + plausibleLeadMs) {
        return;
    }
    m_last = std::max(m_last, id);
}

} // namespace hourbloom
