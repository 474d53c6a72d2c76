#pragma once

#include <QtGlobal>

namespace hourbloom {

class Clock;

// Record ids are the clock's milliseconds, but two records made within the same
// millisecond (or after the clock stepped back) must still get different ids.
class IdSource final
{
public:
    explicit IdSource(const Clock& clock) : m_clock(clock) {}

    qint64 next();
    // Ids already handed out elsewhere (for instance loaded from the store) must not come again.
    void reserveUpTo(qint64 id);

private:
    const Clock& m_clock;
    qint64 m_last = 0;
};

} // namespace hourbloom
