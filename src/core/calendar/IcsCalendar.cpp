#include "core/calendar/IcsCalendar.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSet>
#include <algorithm>
#include <libical/ical.h>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcCalendar, "hourbloom.calendar")

namespace {

constexpr qint64 dayMs = 24 * 60 * 60 * 1000;

// Wall time in the local zone, for floating times and all-day dates.
qint64 localMs(const icaltimetype& t)
{
    const QDate date(t.year, t.month, t.day);
    if (!date.isValid()) {
        return 0;
    }
    if (t.is_date) {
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

std::optional<qint64> propertyMs(icalcomponent* event, icalproperty_kind kind)
{
    icalproperty* property = icalcomponent_get_first_property(event, kind);
    if (!property) {
        return std::nullopt;
    }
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

std::optional<IcsCalendar> IcsCalendar::parse(QByteArrayView bytes, QString* error)
{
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
    calendar.m_root.reset(root, [](icalcomponent* component) { icalcomponent_free(component); });
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        *error = QStringLiteral("this is no calendar (no VCALENDAR)");
        return std::nullopt;
    }
    for (icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
        const QString uid = text(icalcomponent_get_uid(event));
        const std::optional<Placed> placed = place(event);
        if (!placed) {
            qCInfo(lcCalendar).noquote() << "An event without a usable start is left out:" << uid;
            continue;
        }
        const QString title = text(icalcomponent_get_summary(event));
        // A moved or cancelled instance of a repeating event.
        if (const std::optional<qint64> original = propertyMs(event, ICAL_RECURRENCEID_PROPERTY)) {
            calendar.m_overrides[uid].insert(*original, Override{isCancelled(event)});
            if (!isCancelled(event)) {
                calendar.m_singles.append({uid, title, placed->startMs,
                                           placed->startMs + placed->durationMs, placed->allDay,
                                           *original});
            }
            continue;
        }
        if (isCancelled(event)) {
            continue;
        }
        if (icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY) ||
            icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY)) {
            calendar.m_series.append({event, uid, title, placed->durationMs, placed->allDay});
            continue;
        }
        calendar.m_singles.append({uid, title, placed->startMs,
                                   placed->startMs + placed->durationMs, placed->allDay,
                                   placed->startMs});
    }
    std::sort(calendar.m_singles.begin(), calendar.m_singles.end(),
              [](const CalendarEvent& a, const CalendarEvent& b) { return a.startMs < b.startMs; });
    for (const CalendarEvent& event : std::as_const(calendar.m_singles)) {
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
        if (it->endMs > fromMs || (it->startMs >= fromMs && it->endMs == it->startMs)) {
            events.append(*it);
        }
    }
    for (const Series& series : m_series) {
        instancesOf(series, fromMs, toMs, events);
    }
    std::stable_sort(
        events.begin(), events.end(),
        [](const CalendarEvent& a, const CalendarEvent& b) { return a.startMs < b.startMs; });
    return events;
}

void IcsCalendar::instancesOf(const Series& series, qint64 fromMs, qint64 toMs,
                              QList<CalendarEvent>& out) const
{
    icalcomponent* event = series.event;
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = icalproperty_get_datetime_with_component(startProperty, event);
    const QHash<qint64, Override> overrides = m_overrides.value(series.uid);
    QSet<qint64> excluded;
    for (icalproperty* exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY);
         exdate; exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        if (const std::optional<qint64> ms =
                instantOf(icalproperty_get_datetime_with_component(exdate, event))) {
            excluded.insert(*ms);
        }
    }
    const auto add = [&](qint64 instanceMs) {
        const qint64 end = instanceMs + series.durationMs;
        if (instanceMs >= toMs || !(end > fromMs || (instanceMs >= fromMs && end == instanceMs))) {
            return;
        }
        // Excluded, cancelled, or moved: a moved one is among the singles.
        if (excluded.contains(instanceMs) || overrides.contains(instanceMs)) {
            return;
        }
        out.append({series.uid, series.title, instanceMs, end, series.allDay, instanceMs});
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
    const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
    icalrecur_iterator* iterator = icalrecur_iterator_new(recurrence, start);
    if (!iterator) {
        return;
    }
    // DTSTART is the first instance, whatever the rule says of it.
    if (const std::optional<qint64> first = instantOf(start)) {
        if (*first < toMs) {
            add(*first);
        }
    }
    // Without a count the iterator may begin near the stretch instead of
    // walking every instance since the first.
    const std::optional<qint64> firstMs = instantOf(start);
    if (recurrence.count == 0 && firstMs && fromMs - series.durationMs - dayMs > *firstMs) {
        icalrecur_iterator_set_start(iterator, timeLike(fromMs - series.durationMs - dayMs, start));
    }
    for (int i = 0; i < maxInstancesPerEvent; ++i) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) {
            break;
        }
        icaltimetype placed = next;
        placed.zone = start.zone;
        const std::optional<qint64> ms = instantOf(placed);
        if (!ms) {
            continue;
        }
        if (*ms >= toMs) {
            break;
        }
        if (*ms != firstMs) {
            add(*ms);
        }
    }
    icalrecur_iterator_free(iterator);
}

} // namespace hourbloom
