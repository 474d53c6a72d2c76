#pragma once

#include <QtGlobal>

namespace hourbloom {

// Every reading of "now" goes through a Clock so that tests can move time by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch: for stamps and the day, never for a
    // length of time, since the wall clock can be set back or forward.
    virtual qint64 nowMs() const = 0;
    // Milliseconds from an arbitrary start on a clock that counts time asleep
    // but ignores changes of the wall clock: for every length of time. (The
    // plain monotonic clock stops while the machine sleeps, which would
    // stretch a period past its end.)
    virtual qint64 steadyMs() const = 0;
};

class SystemClock final : public Clock
{
public:
    qint64 nowMs() const override;
    qint64 steadyMs() const override;
};

// Time passes with advanceMs (on both clocks); setNowMs sets the wall clock
// alone, as a user or a time server would.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(qint64 nowMs = 0) : m_nowMs(nowMs) {}
    qint64 nowMs() const override { return m_nowMs; }
    qint64 steadyMs() const override { return m_steadyMs; }
    void setNowMs(qint64 nowMs) { m_nowMs = nowMs; }
    void advanceMs(qint64 deltaMs)
    {
        Q_ASSERT(deltaMs >= 0);
        m_nowMs += deltaMs;
        m_steadyMs += deltaMs;
    }

private:
    qint64 m_nowMs;
    // Far from any wall time, so that mixing the two clocks up shows.
    qint64 m_steadyMs = 7'000'000;
};

} // namespace hourbloom
