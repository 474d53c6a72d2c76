#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace hourbloom {

class Clock;

// Day arithmetic in the machine's local time zone. Timestamps are milliseconds
// since the Unix epoch.
namespace dates {

// Local midnight of the timestamp's day; 0 means now.
qint64 getDayStart(const Clock& clock, qint64 timestamp = 0);
qint64 getDayStart(qint64 timestamp);

// Local midnight of the timestamp's day moved by whole calendar days.
qint64 addDaysToDayStart(qint64 timestamp, int days);

// "HH:MM" on a 24-hour clock; no timestamp gives "-".
QString formatHourMinute(std::optional<qint64> timestamp);

// Minutes after midnight of a clock text "H:MM" or "HH:MM" (blanks around it
// allowed), "24:00" included; nothing for any other text.
std::optional<int> clockMinutes(QStringView text);

// The clock time "HH:MM" on the local day of `day`; "24:00" is the next midnight.
// A time that the day skips (a daylight-saving gap) moves forward by the gap.
// Text that is not a clock time gives no value.
std::optional<qint64> timeStringToTimestamp(QStringView text, qint64 day);

// "YY-MM-DD HH:MM".
QString formatShortDateTime(qint64 timestamp);

// "YYYY-MM-DD" of the date, or of today when there is none.
QString formatDateOrToday(const Clock& clock, std::optional<QDate> date = {});

// "YYYY-MM-DD" of a date, a timestamp or a date text; an empty text when the
// value is not a date.
QString formatAnyDate(QDate date);
QString formatAnyDate(qint64 timestamp);
QString formatAnyDate(QStringView text);

} // namespace dates
} // namespace hourbloom
