/*
 * Converts instants to local dates and hours through a zone fetched once, at construction.
 */
#include "core/common/LocalTimes.h"

#include <QDateTime>

namespace hourbloom {

LocalTimes::LocalTimes() : m_zone(QTimeZone::systemTimeZone()) {}

QDateTime LocalTimes::at(qint64 ms) const
{
    // Without a valid zone, Qt's own local time does the conversion.
    return m_zone.isValid() ? QDateTime::fromMSecsSinceEpoch(ms, m_zone)
                            : QDateTime::fromMSecsSinceEpoch(ms);
}

QDate LocalTimes::date(qint64 ms) const
{
    return at(ms).date();
}

int LocalTimes::hour(qint64 ms) const
{
    return at(ms).time().hour();
}

} // namespace hourbloom
