#pragma once

#include <QStringView>
#include <optional>

namespace hourbloom {

// Clock texts ("HH:MM", "24:00") of one local day as instants, the way
// `dates::timeStringToTimestamp` reads them. Most days have no daylight-saving
// change, and there it is plain arithmetic instead of a time zone lookup per
// text, which matters when the timeline reads every block on each change.
class DayClock final
{
public:
    explicit DayClock(qint64 day);

    std::optional<qint64> at(QStringView text) const;

private:
    qint64 m_day;
    qint64 m_midnight = 0;
    bool m_uniform = false;
};

} // namespace hourbloom
