#include "DayClock.h"

#include "DateHelpers.h"

#include <QDateTime>

namespace hourbloom {

namespace {

constexpr qint64 dayMs = 24 * 3600 * 1000;

int offsetAt(qint64 at)
{
    return QDateTime::fromMSecsSinceEpoch(at, Qt::LocalTime).offsetFromUtc();
}

// Minutes of a plain "H:MM" or "HH:MM" text; anything else is left to the
// general reader.
std::optional<int> plainMinutes(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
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

} // namespace

DayClock::DayClock(qint64 day) : m_day(day), m_midnight(dates::getDayStart(day))
{
    const qint64 next = dates::addDaysToDayStart(m_midnight, 1);
    m_uniform = next - m_midnight == dayMs && offsetAt(m_midnight) == offsetAt(next - 1);
}

std::optional<qint64> DayClock::at(QStringView text) const
{
    if (m_uniform) {
        if (const std::optional<int> minutes = plainMinutes(text)) {
            return m_midnight + qint64(*minutes) * 60'000;
        }
    }
    return dates::timeStringToTimestamp(text, m_day);
}

} // namespace hourbloom
