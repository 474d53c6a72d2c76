#pragma once

#include "core/calendar/CalendarEvent.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <memory>
#include <optional>

struct icalcomponent_impl;

namespace hourbloom {

// An iCalendar text, read once and asked for the events of any stretch of
// days: repeating events with their exceptions (EXDATE) and moved or
// cancelled instances (RECURRENCE-ID), all-day events, times in zones the
// calendar defines itself or the system knows, and floating times in the
// local zone. Events that cannot be placed are left out, never guessed.
class IcsCalendar final
{
public:
    // Larger texts are refused before reading.
    static constexpr qsizetype maxBytes = 20 * 1024 * 1024;
    // No repeating event is followed further than this many instances.
    static constexpr int maxInstancesPerEvent = 100'000;

    // Nothing, with the reason, when the text is no calendar.
    static std::optional<IcsCalendar> parse(QByteArrayView text, QString* error);

    // The events overlapping [fromMs, toMs), by start.
    QList<CalendarEvent> eventsBetween(qint64 fromMs, qint64 toMs) const;
    // Events and repeating events read.
    qsizetype size() const { return m_singles.size() + m_series.size(); }

private:
    struct Series
    {
        icalcomponent_impl* event = nullptr; // owned by the root
        QString uid;
        QString title;
        qint64 durationMs = 0;
        bool allDay = false;
    };
    // A moved or cancelled instance, by its series and original start.
    struct Override
    {
        bool cancelled = false;
    };

    IcsCalendar() = default;
    void instancesOf(const Series& series, qint64 fromMs, qint64 toMs,
                     QList<CalendarEvent>& out) const;

    std::shared_ptr<icalcomponent_impl> m_root;
    // Single events (and moved instances) by start; the longest bounds the look back.
    QList<CalendarEvent> m_singles;
    qint64 m_longestMs = 0;
    QList<Series> m_series;
    QHash<QString, QHash<qint64, Override>> m_overrides;
};

} // namespace hourbloom
