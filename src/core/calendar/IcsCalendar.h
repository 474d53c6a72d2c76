#pragma once

#include "core/calendar/CalendarEvent.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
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

    // The events overlapping [fromMs, toMs), by start. Lays out what it
    // first needs: one thread asks at a time.
    QList<CalendarEvent> eventsBetween(qint64 fromMs, qint64 toMs) const;
    // Events and repeating events read.
    qsizetype size() const { return m_singles.size() + m_series.size(); }

private:
    struct Series
    {
        icalcomponent_impl* event = nullptr; // owned by the root
        QString uid;
        QString title;
        QString location;
        qint64 durationMs = 0;
        bool allDay = false;
        qint64 firstMs = 0;
        QSet<qint64> excluded; // EXDATE instants
        // A rule with a count is laid out the first time a stretch it may
        // reach is asked for: its instances' wall times as yyyymmddhhmmss.
        bool counted = false;
        bool laidOut = false;
        QList<qint64> wallTimes;
        // No instance starts at or after this (the largest number for a rule
        // whose end cannot be told without walking it).
        qint64 endsBeforeMs = 0;
    };
    // A moved or cancelled instance, by its series and original start.
    struct Override
    {
        bool cancelled = false;
    };

    IcsCalendar() = default;
    static Series series(icalcomponent_impl* event, const QString& uid, const QString& title,
                         const QString& location, qint64 durationMs, bool allDay, qint64 startMs);
    void instancesOf(Series& series, qint64 fromMs, qint64 toMs, QList<CalendarEvent>& out) const;
    static void layOut(Series& series);

    std::shared_ptr<icalcomponent_impl> m_root;
    // Single events (and moved instances) by start; the longest bounds the look back.
    QList<CalendarEvent> m_singles;
    qint64 m_longestMs = 0;
    mutable QList<Series> m_series;
    QHash<QString, QHash<qint64, Override>> m_overrides;
};

} // namespace hourbloom
