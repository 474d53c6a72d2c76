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
    // An id no clock of ours made (before 2000, or over a year ahead of now) is
    // ignored: one such record must not push every later id, and with it the
    // day a new todo belongs to, off the clock.
    void reserveUpTo(qint64 id);

    static constexpr qint64 earliestPlausibleMs = 946'684'800'000; // 2000-01-01T00:00Z
    static constexpr qint64 plausibleLeadMs = 366LL * 24 * 3600 * 1000;

private:
    const Clock& m_clock;
    qint64 m_last = 0;
};

} // namespace hourbloom
