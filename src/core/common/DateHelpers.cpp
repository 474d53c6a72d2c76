/*
 * Converts between epoch milliseconds and local calendar days, clock times and their texts. Day
 * arithmetic goes through QDate and back instead of adding 24 hours, since a local day can last 23
 * or 25 hours when the clocks change. Typed clock times pass through clockMinutes before they are
 * placed on a day, and the date texts share isoDate, which gives an empty string for an invalid
 * date.
 */
#include "core/common/DateHelpers.h"

#include "core/common/Clock.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace hourbloom::dates {

namespace {

QDateTime local(qint64 timestamp)
{
    return QDateTime::fromMSecsSinceEpoch(timestamp, Qt::LocalTime);
}

QString isoDate(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

// Zero means "now" here, so the epoch instant itself can only be asked for through the overload
// without a clock.
qint64 getDayStart(const Clock& clock, qint64 timestamp)
{
    return getDayStart(timestamp == 0 ? clock.nowMs() : timestamp);
}

qint64 getDayStart(qint64 timestamp)
{
    // startOfDay gives the first moment that exists on that date, which is later than 00:00 where
    // a clock change skips midnight.
    return local(timestamp).date().startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
}

qint64 addDaysToDayStart(qint64 timestamp, int days)
{
    return local(timestamp).date().addDays(days).startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
}

QString formatHourMinute(std::optional<qint64> timestamp)
{
    if (!timestamp) {
        return QStringLiteral("-");
    }
    return local(*timestamp).time().toString(QStringLiteral("HH:mm"));
}

// Minutes since midnight from "H:MM" or "HH:MM", with 24:00 allowed as the end of the day: "9:05"
// gives 545 and "24:00" gives 1440.
std::optional<int> clockMinutes(QStringView text)
{
    text = text.trimmed();
    const qsizetype colon = text.indexOf(u':');
    // One or two digits before the colon and exactly two after it: "9:05" has its colon at 1 and
    // size 4. This also bounds both numbers to 99, so the sums below cannot overflow.
    if (colon < 1 || colon > 2 || text.size() != colon + 3) {
        return std::nullopt;
    }
    int values[2] = {0, 0};
    const QStringView parts[2] = {text.first(colon), text.sliced(colon + 1)};
    for (int p = 0; p < 2; ++p) {
        for (QChar c : parts[p]) {
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
            values[p] = values[p] * 10 + (c.unicode() - u'0');
        }
    }
    const auto [hours, minutes] = values;
    if (hours > 24 || minutes > 59 || (hours == 24 && minutes != 0)) {
        return std::nullopt;
    }
    return hours * 60 + minutes;
}

std::optional<qint64> timeStringToTimestamp(QStringView text, qint64 day)
{
    const std::optional<int> clock = clockMinutes(text);
    if (!clock) {
        return std::nullopt;
    }
    const int hours = *clock / 60;
    const int minutes = *clock % 60;
    // 24:00 becomes 00:00 of the next date, as QTime has no hour 24.
    const QDate date = local(day).date().addDays(hours / 24);
    const QTime time(hours % 24, minutes);
    // Qt moves a wall time that falls into a spring-forward gap forward by the gap.
    const qint64 at = QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch();
    // A wall time that the fall-back hour repeats is taken at its first pass.
    const qint64 shiftMs =
        qint64(local(at - 6 * 3600 * 1000).offsetFromUtc() - local(at).offsetFromUtc()) * 1000;
    // Say clocks fall from UTC+2 to UTC+1 at 03:00. If 02:30 came back as the second pass, the
    // offset six hours earlier is an hour larger, and one hour back also reads 02:30, so that
    // instant wins. For 03:30 an hour back reads 02:30, so it stays.
    if (shiftMs > 0) {
        const QDateTime earlier = local(at - shiftMs);
        if (earlier.date() == date && earlier.time() == time) {
            return at - shiftMs;
        }
    }
    return at;
}

QString formatShortDateTime(qint64 timestamp)
{
    const QDateTime at = local(timestamp);
    return QStringLiteral("%1-%2")
        .arg(at.date().year() % 100, 2, 10, QLatin1Char('0'))
        .arg(at.toString(QStringLiteral("MM-dd HH:mm")));
}

// Only a missing date falls back to today; one that is present but invalid gives an empty string.
QString formatDateOrToday(const Clock& clock, std::optional<QDate> date)
{
    return isoDate(date ? *date : local(clock.nowMs()).date());
}

QString formatAnyDate(QDate date)
{
    return isoDate(date);
}

QString formatAnyDate(qint64 timestamp)
{
    return isoDate(local(timestamp).date());
}

QString formatAnyDate(QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    // A bare date names that calendar day, whatever the time zone.
    static const QRegularExpression bareDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // Text of this shape is settled here: an impossible day such as 2024-02-30 gives an empty
    // string and is not tried as a date with a time.
    if (bareDate.match(trimmed).hasMatch()) {
        return isoDate(QDate::fromString(trimmed, Qt::ISODate));
    }
    QDateTime at = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!at.isValid()) {
        at = QDateTime::fromString(trimmed, Qt::RFC2822Date);
    }
    if (!at.isValid()) {
        return {};
    }
    // The day is the local one, so 2024-03-05T23:30:00Z reads as 2024-03-06 in a zone two hours
    // ahead of UTC.
    return isoDate(at.toLocalTime().date());
}

} // namespace hourbloom::dates
