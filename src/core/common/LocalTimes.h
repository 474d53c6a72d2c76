#pragma once

#include <QDate>
#include <QTimeZone>

namespace hourbloom {

// The local dates and hours of many moments, with the system's zone looked up
// once: the C library's local time looks at the zone's file again for every
// moment, which over years of records costs more than all the rest.
class LocalTimes final
{
public:
    // The zone the system has now.
    LocalTimes();

    QDate date(qint64 ms) const;
    int hour(qint64 ms) const;

private:
    QDateTime at(qint64 ms) const;

    QTimeZone m_zone; // not valid: the C library's local time
};

} // namespace hourbloom
