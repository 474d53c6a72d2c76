/*
 * Parses an iCalendar text with libical and answers which events overlap a stretch of time in
 * epoch milliseconds. `parse` places single events and moved instances at once, while a repeating
 * event becomes a Series that is expanded only when eventsBetween asks. A Series points into the
 * component tree that m_root owns, so it must not outlive that tree. Although eventsBetween is
 * const, it moves libical's own cursors inside the components and fills the lists made by layOut,
 * so calls on one calendar must not run at the same time.
 */
#include "core/calendar/IcsCalendar.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <libical/ical.h>
#include <limits>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcCalendar, "hourbloom.calendar")

namespace {

// Exactly 24 hours; a local day on which the clocks change can last 23 or 25.
constexpr qint64 dayMs = 24 * 60 * 60 * 1000;

// Wall time in the local zone, for floating times and all-day dates.
qint64 localMs(const icaltimetype& t)
{
    const QDate date(t.year, t.month, t.day);
    // The 0 stands for "no time": instantOf turns it into an empty result.
    if (!date.isValid()) {
        return 0;
    }
    if (t.is_date) {
        // The first moment of the day rather than 00:00, which does not exist where a clock change
        // skips midnight.
        return date.startOfDay().toMSecsSinceEpoch();
    }
    return QDateTime(date, QTime(t.hour, t.minute, t.second)).toMSecsSinceEpoch();
}

// A time as the calendar means it: in its zone, in UTC, or floating.
std::optional<qint64> instantOf(const icaltimetype& t)
{
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) {
        return std::nullopt;
    }
    // Dates and times without a zone mean the same wall time wherever they are read, so they are
    // placed in the local zone. The rest are converted from their own zone or UTC:
    // 19700101T010000Z is 3600 seconds, thus 3600000.
    if (t.is_date || (!icaltime_is_utc(t) && !t.zone)) {
        const qint64 ms = localMs(t);
        return ms == 0 ? std::nullopt : std::optional<qint64>(ms);
    }
    return qint64(
               icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone())) *
           1000;
}

// The same instant as a time of `like`'s kind: its zone, UTC or floating.
icaltimetype timeLike(qint64 ms, const icaltimetype& like)
{
    // The same test as in instantOf, so an instant goes back to the kind of time it came from.
    // Parts of a second are lost.
    if (like.is_date || (!icaltime_is_utc(like) && !like.zone)) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms);
        icaltimetype t = icaltime_null_time();
        t.year = local.date().year();
        t.month = local.date().month();
        t.day = local.date().day();
        t.is_date = like.is_date;
        if (!like.is_date) {
            t.hour = local.time().hour();
            t.minute = local.time().minute();
            t.second = local.time().second();
        }
        return t;
    }
    const icaltimezone* zone = like.zone ? like.zone : icaltimezone_get_utc_timezone();
    return icaltime_from_timet_with_zone(time_t(ms / 1000), 0, zone);
}

// A wall time as one sortable number, yyyymmddhhmmss, whatever its zone.
qint64 wallKey(const icaltimetype& t)
{
    // 5 March 2024, 09:30:00 becomes 20240305093000, which needs 64 bits. Keys sort as wall times
    // do, but the difference of two keys is no duration.
    return ((((qint64(t.year) * 100 + t.month) * 100 + t.day) * 100 + t.hour) * 100 + t.minute) *
               100 +
           t.second;
}

icaltimetype fromWallKey(qint64 key, const icaltimetype& like)
{
    // `like` lends the zone and the date flag, which a key does not carry; the digits replace
    // everything else. From 20240305093000, key / 10'000 % 100 gives hour 9.
    icaltimetype t = like;
    t.second = int(key % 100);
    t.minute = int(key / 100 % 100);
    t.hour = int(key / 10'000 % 100);
    t.day = int(key / 1'000'000 % 100);
    t.month = int(key / 100'000'000 % 100);
    t.year = int(key / 10'000'000'000);
    return t;
}

// Wall time in UTC: a zone's wall time lies within a day of it.
qint64 utcWallKey(qint64 ms)
{
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    icaltimetype t = icaltime_null_time();
    t.year = utc.date().year();
    t.month = utc.date().month();
    t.day = utc.date().day();
    t.hour = utc.time().hour();
    t.minute = utc.time().minute();
    t.second = utc.time().second();
    return wallKey(t);
}

std::optional<qint64> propertyMs(icalcomponent* event, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    if (!property) {
        return std::nullopt;
    }
    // The event is passed along so that a TZID can be looked up among the VTIMEZONE parts of its
    // calendar; it must still hang in the tree for that.
    return instantOf(icalproperty_get_datetime_with_component(property, event));
}

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

bool isCancelled(icalcomponent* event)
{
    return icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
}

// An event's first occurrence in absolute time. `place` never leaves a negative duration here.
struct Placed
{
    qint64 startMs = 0;
    qint64 durationMs = 0;
    bool allDay = false;
    icaltimetype start{};
};

// Where an event lies: its start, and its length from DTEND or DURATION
// (an all-day event without either lasts its one day).
std::optional<Placed> place(icalcomponent* event)
{
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty) {
        return std::nullopt;
    }
    Placed placed;
    placed.start = icalproperty_get_datetime_with_component(startProperty, event);
    const std::optional<qint64> start = instantOf(placed.start);
    if (!start) {
        return std::nullopt;
    }
    placed.startMs = *start;
    placed.allDay = placed.start.is_date;
    // DTEND is looked at before DURATION. It is exclusive, so an all-day event ending on the next
    // date lasts one day with nothing added. An end before the start, say 08:00 after 09:00, gives
    // length 0, as does a timed event with neither property.
    if (const std::optional<qint64> end = propertyMs(event, ICAL_DTEND_PROPERTY)) {
        placed.durationMs = std::max<qint64>(0, *end - *start);
    } else if (icalproperty* duration =
                   icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        placed.durationMs = std::max<qint64>(
            0, qint64(icaldurationtype_as_int(icalproperty_get_duration(duration))) * 1000);
    } else if (placed.allDay) {
        placed.durationMs = dayMs;
    }
    return placed;
}

} // namespace

// Collects what can be known of a repeating event without walking its rule: its texts, its
// exclusions, and a time after which it is surely over.
IcsCalendar::Series IcsCalendar::series(icalcomponent_impl* event, const QString& uid,
                                        const QString& title, const QString& location,
                                        qint64 durationMs, bool allDay, qint64 startMs)
{
    Series series;
    series.event = event;
    series.uid = uid;
    series.title = title;
    series.location = location;
    series.durationMs = durationMs;
    series.allDay = allDay;
    series.firstMs = startMs;
    for (icalproperty* exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
         exdate; exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        if (const std::optional<qint64> ms =
                instantOf(icalproperty_get_datetime_with_component(exdate, event))) {
            // Held as instants, so an EXDATE written in UTC still matches an instance written in a
            // local zone.
            series.excluded.insert(*ms);
        }
    }
    // The largest value means "no known end"; it stays for every rule whose end cannot be worked
    // out below.
    series.endsBeforeMs = std::numeric_limits<qint64>::max();
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule) {
        return series;
    }
    const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
    // Libical gives 0 when the rule has no COUNT; such a rule is endless or bounded by UNTIL, and
    // the iterator sees to that.
    series.counted = recurrence.count > 0;
    if (!series.counted) {
        return series;
    }
    // A daily or weekly rule with a count is over within count periods (a
    // week each when it picks days): a stretch past that never walks it.
    // Other rules may skip periods, so their end is only known by walking.
    const bool onlyDays = recurrence.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                          recurrence.by_year_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                          recurrence.by_week_no[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                          recurrence.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                          recurrence.by_set_pos[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                          recurrence.by_hour[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                          recurrence.by_minute[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                          recurrence.by_second[0] == ICAL_RECURRENCE_ARRAY_MAX;
    const bool pickedDays = recurrence.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX;
    qint64 periodMs = 0;
    if (onlyDays && recurrence.freq == ICAL_WEEKLY_RECURRENCE) {
        periodMs = 7 * dayMs;
    } else if (onlyDays && recurrence.freq == ICAL_DAILY_RECURRENCE) {
        // A daily rule limited to Mondays yields one instance a week, so its period is a week and
        // not a day.
        periodMs = pickedDays ? 7 * dayMs : dayMs;
    }
    if (periodMs > 0) {
        // Ten weekly instances at interval 1 make 11 periods, so the end lies 11 * 7 + 2 = 79 days
        // after the start, while the last instance begins on day 63. At interval 2 it is 21
        // periods, or 149 days.
        const qint64 periods =
            qint64(recurrence.count) * std::max<qint64>(1, recurrence.interval) + 1;
        // Two extra days cover a change of daylight saving and a zone's offset.
        series.endsBeforeMs = startMs + periods * periodMs + 2 * dayMs;
    }
    return series;
}

// Walks a counted rule once from DTSTART and keeps the wall time of each instance for later calls.
// The event is sure to have an RRULE, because `counted` is set only where there is one, and a
// DTSTART, because `place` found it.
void IcsCalendar::layOut(Series& series)
{
    // Set before the work, so a rule libical cannot iterate is not tried again; its list just
    // stays empty.
    series.laidOut = true;
    icalcomponent* event = series.event;
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    const icaltimetype start = icalproperty_get_datetime_with_component(
        icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY), event);
    icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
    if (!iterator) {
        return;
    }
    for (int i = 0; i < maxInstancesPerEvent; ++i) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) {
            break;
        }
        // Wall times rather than instants: the zone conversion is left to the few instances near
        // the stretch asked for.
        series.wallTimes.append(wallKey(next));
    }
    icalrecur_iterator_free(iterator);
    // The binary search in instancesOf relies on ascending order.
    std::sort(series.wallTimes.begin(), series.wallTimes.end());
}

std::optional<IcsCalendar> IcsCalendar::parse(QByteArrayView bytes, QString* error)
{
    // Checked before the text is copied and parsed, so an oversized one costs neither.
    if (bytes.size() > maxBytes) {
        *error = QStringLiteral("the calendar is larger than %1 MiB").arg(maxBytes / 1024 / 1024);
        return std::nullopt;
    }
    icalerror_set_errors_are_fatal(0);
    const QByteArray terminated(bytes.data(), bytes.size()); // libical reads up to a NUL
    icalcomponent* root = icalparser_parse_string(terminated.constData());
    if (!root) {
        *error = QStringLiteral("this is no iCalendar text");
        return std::nullopt;
    }
    IcsCalendar calendar;
    // From here on the tree is freed on every way out. The shared pointer keeps it alive for the
    // Series entries pointing into it.
    calendar.m_root.reset(root, [](icalcomponent* component) { icalcomponent_free(component); });
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        *error = QStringLiteral("this is no calendar (no VCALENDAR)");
        return std::nullopt;
    }
    int unplaced = 0;
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const QString uid = text(icalcomponent_get_uid(event));
        const std::optional<Placed> placed = place(event);
        if (!placed) {
            // One event without a usable start does not fail the calendar; it is counted and
            // passed over.
            ++unplaced;
            continue;
        }
        const QString title = text(icalcomponent_get_summary(event));
        const QString location = text(icalcomponent_get_location(event));
        // A moved or cancelled instance of a repeating event.
        if (const std::optional<qint64> original = propertyMs(event, ICAL_RECURRENCEID_PROPERTY)) {
            // Filed by the original start for moved and cancelled instances alike, so instancesOf
            // leaves that start out of the series. It is looked up only at query time, so an
            // override may stand before its series in the text.
            calendar.m_overrides[uid].insert(*original, Override{isCancelled(event)});
            if (!isCancelled(event)) {
                // A 09:00 instance moved to 11:00 becomes a single event starting at 11:00 whose
                // instanceMs is still 09:00.
                calendar.m_singles.append({uid, title, location, placed->startMs,
                                           placed->startMs + placed->durationMs, placed->allDay,
                                           *original});
            }
            continue;
        }
        if (isCancelled(event)) {
            continue;
        }
        // An event with RDATE alone is a series too, as it occurs more than once.
        if (icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
            icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY)) {
            calendar.m_series.append(series(event, uid, title, location, placed->durationMs,
                                            placed->allDay, placed->startMs));
            continue;
        }
        calendar.m_singles.append({uid, title, location, placed->startMs,
                                   placed->startMs + placed->durationMs, placed->allDay,
                                   placed->startMs});
    }
    if (unplaced > 0) {
        // Said once for the calendar, however many there are.
        qCInfo(lcCalendar) << unplaced << "events without a usable start were left out";
    }
    // eventsBetween searches the singles by start and stops at the first one too late, so both
    // ends of its loop need this order.
    std::sort(calendar.m_singles.begin(), calendar.m_singles.end(),
              [](const CalendarEvent& a, const CalendarEvent& b) { return a.startMs < b.startMs; });
    for (const CalendarEvent& event : std::as_const(calendar.m_singles)) {
        // The longest single tells how far back that search must reach: with one of 3 hours and a
        // stretch from 12:00, it begins at 09:00.
        calendar.m_longestMs = std::max(calendar.m_longestMs, event.endMs - event.startMs);
    }
    return calendar;
}

QList<CalendarEvent> IcsCalendar::eventsBetween(qint64 fromMs, qint64 toMs) const
{
    QList<CalendarEvent> events;
    // Singles by start: only those starting after the longest one could
    // reach into the stretch.
    auto it =
        std::lower_bound(m_singles.cbegin(), m_singles.cend(), fromMs - m_longestMs,
                         [](const CalendarEvent& event, qint64 ms) { return event.startMs < ms; });
    for (; it != m_singles.cend() && it->startMs < toMs; ++it) {
        // For a stretch from 10:00 to 12:00, an event from 09:00 to 10:00 is out, one without
        // length at 10:00 is in, and the loop has already ended before one starting at 12:00.
        if (it->endMs > fromMs || (it->startMs >= fromMs && it->endMs == it->startMs)) {
            events.append(*it);
        }
    }
    for (Series& series : m_series) {
        instancesOf(series, fromMs, toMs, events);
    }
    // Series append their instances one after another, so the list is sorted once more; on equal
    // starts the singles stay first.
    std::stable_sort(
        events.begin(), events.end(),
        [](const CalendarEvent& a, const CalendarEvent& b) { return a.startMs < b.startMs; });
    return events;
}

void IcsCalendar::instancesOf(Series& series, qint64 fromMs, qint64 toMs,
                              QList<CalendarEvent>& out) const
{
    // The beginning is moved back by the event's length, since an instance that started earlier
    // may still be running when the stretch begins.
    if (series.firstMs >= toMs || series.endsBeforeMs <= fromMs - series.durationMs) {
        return;
    }
    icalcomponent* event = series.event;
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = icalproperty_get_datetime_with_component(startProperty, event);
    const QHash<qint64, Override>* overrides = nullptr;
    if (const auto found = m_overrides.constFind(series.uid); found != m_overrides.cend()) {
        overrides = &found.value();
    }
    // RDATEs, the first instance and the rule's instances all pass through here, so overlap,
    // EXDATEs and overrides are treated alike for them.
    const auto add = [&](qint64 instanceMs) {
        const qint64 end = instanceMs + series.durationMs;
        if (instanceMs >= toMs || !(end > fromMs || (instanceMs >= fromMs && end == instanceMs))) {
            return;
        }
        // Excluded, cancelled, or moved: a moved one is among the singles.
        if (series.excluded.contains(instanceMs) ||
            (overrides && overrides->contains(instanceMs))) {
            return;
        }
        out.append({series.uid, series.title, series.location, instanceMs, end, series.allDay,
                    instanceMs});
    };
    for (icalproperty* rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate;
         rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        if (const std::optional<qint64> ms =
                instantOf(icalproperty_get_datetime_with_component(rdate, event))) {
            add(*ms);
        }
    }
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule) {
        return;
    }
    // DTSTART is the first instance, whatever the rule says of it.
    add(series.firstMs);
    // Only instances whose wall time lies within a day of the stretch's are
    // placed in time; the others are passed by their wall time alone.
    const qint64 low = utcWallKey(fromMs - series.durationMs - dayMs);
    // Without the extra day an instance could be missed: if the stretch ends on 5 March at 00:00
    // UTC, one at 09:00 that day in a zone ten hours ahead is really 23:00 UTC on the 4th, yet its
    // key is above 20240305000000.
    const qint64 high = utcWallKey(toMs + dayMs);
    const auto place = [&](qint64 key) {
        icaltimetype placed = fromWallKey(key, start);
        // The first instance was added above and usually comes out of the rule again, so it is
        // passed over here.
        if (const std::optional<qint64> ms = instantOf(placed); ms && *ms != series.firstMs) {
            add(*ms);
        }
    };
    // A COUNT runs from the first instance, so the walk cannot begin near the stretch. It is done
    // once in full, and later calls search the kept list.
    if (series.counted) {
        if (!series.laidOut) {
            layOut(series);
        }
        for (auto it = std::lower_bound(series.wallTimes.cbegin(), series.wallTimes.cend(), low);
             it != series.wallTimes.cend() && *it <= high; ++it) {
            place(*it);
        }
        return;
    }
    icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
    if (!iterator) {
        return;
    }
    // A rule without a count may begin near the stretch instead of walking
    // every instance since the first.
    if (fromMs - series.durationMs - dayMs > series.firstMs) {
        // Moved back by the length and a day, as `low` is. The condition above keeps the walk from
        // beginning before the first instance.
        icalrecur_iterator_set_start(iterator, timeLike(fromMs - series.durationMs - dayMs, start));
    }
    // The limit also bounds rules without an end, should the stretch not be reached sooner.
    for (int i = 0; i < maxInstancesPerEvent; ++i) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) {
            break;
        }
        const qint64 key = wallKey(next);
        // The walk goes forward in time, so nothing after the first key beyond the stretch can lie
        // inside it.
        if (key > high) {
            break;
        }
        if (key >= low) {
            place(key);
        }
    }
    // Both breaks and the limit lead here, so the iterator is freed however the walk ends.
    icalrecur_iterator_free(iterator);
}

} // namespace hourbloom
