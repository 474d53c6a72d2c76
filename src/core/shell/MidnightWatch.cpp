#include "core/shell/MidnightWatch.h"

#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"

namespace hourbloom {

MidnightWatch::MidnightWatch(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_midnight.setSingleShot(true);
    m_midnight.setTimerType(Qt::PreciseTimer);
    connect(&m_midnight, &QTimer::timeout, this, &MidnightWatch::look);
    // Once a minute, and late rather than early: it wakes the machine seldom.
    m_look.setInterval(lookIntervalMs);
    m_look.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_look, &QTimer::timeout, this, &MidnightWatch::look);
}

void MidnightWatch::start()
{
    m_day = dates::getDayStart(m_clock.nowMs());
    arm();
    m_look.start();
}

void MidnightWatch::stop()
{
    m_midnight.stop();
    m_look.stop();
}

void MidnightWatch::arm()
{
    const qint64 now = m_clock.nowMs();
    const qint64 next = dates::addDaysToDayStart(now, 1);
    m_armedWallMs = now;
    m_sinceArmed.start();
    // A second past midnight, so the new day has surely begun.
    m_midnight.start(int(std::clamp<qint64>(next - now + 1000, 0, 26 * 3600 * 1000)));
}

void MidnightWatch::look()
{
    if (!m_look.isActive()) {
        return;
    }
    const qint64 now = m_clock.nowMs();
    const qint64 today = dates::getDayStart(now);
    if (today != m_day) {
        m_day = today;
        arm();
        Q_EMIT dayChanged();
        return;
    }
    // The wall clock moved apart from the time that passed: set forward or
    // back, or the machine slept. The timer then points at the wrong moment.
    const qint64 drift = (now - m_armedWallMs) - m_sinceArmed.elapsed();
    if (std::abs(drift) > jumpMs || !m_midnight.isActive()) {
        arm();
    }
}

} // namespace hourbloom
