#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Tests set the machine's zone so that days, midnights and daylight-saving
// changes are the ones their tables expect.
inline void useTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
}
