#pragma once

#include <QtGlobal>

namespace hourbloom {

// Every reading of "now" goes through a Clock so that tests can move time by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since the Unix epoch.
    virtual qint64 nowMs() const = 0;
};

class SystemClock final : public Clock
{
public:
    qint64 nowMs() const override;
};

class ManualClock final : public Clock
{
public:
    explicit ManualClock(qint64 nowMs = 0) : m_nowMs(nowMs) {}
    qint64 nowMs() const override { return m_nowMs; }
    void setNowMs(qint64 nowMs) { m_nowMs = nowMs; }
    void advanceMs(qint64 deltaMs) { m_nowMs += deltaMs; }

private:
    qint64 m_nowMs;
};

} // namespace hourbloom
