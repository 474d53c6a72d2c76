/*
 * Turns the clock texts of one local day into instants, deciding once at construction whether
 * midnight plus minutes is enough or each text needs the full time zone lookup.
 */
#include "core/common/DayClock.h"

#include "core/common/DateHelpers.h"

#include <QDateTime>

namespace hourbloom {

namespace {

constexpr qint64 dayMs = 24 * 3600 * 1000;

int offsetAt(qint64 at)
{
    return QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime).offsetFromUtc();
}

} // namespace

DayClock::DayClock(qint64 day) : m_day(day), m_midnight(dates::getDayStart(day))
{
    const qint64 next = dates::addDaysToDayStart(m_midnight, 1);
    // A day of 23 or 25 hours fails the length test, so its "12:00" is not read as midnight plus
    // 720 minutes.
    m_uniform = next - m_midnight == dayMs && offsetAt(m_midnight) == offsetAt(next - 1);
}

std::optional<qint64> DayClock::at(QStringView text) const
{
    if (m_uniform) {
        const std::optional<int> minutes = dates::clockMinutes(text);
        return minutes ? std::optional(m_midnight + qint64(*minutes) * 60'000) : std::nullopt;
    }
    return dates::timeStringToTimestamp(text, m_day);
}

} // namespace hourbloom
