#pragma once

#include <QString>

namespace hourbloom {

// One meeting of a calendar on the days shown: an event, or one instance of
// a repeating one, in wall-clock milliseconds.
struct CalendarEvent
{
    QString uid;
    QString title;
    QString location; // LOCATION, empty when the event names none
    qint64 startMs = 0;
    qint64 endMs = 0;
    bool allDay = false;
    // The instance's original start (its RECURRENCE-ID), which with the uid
    // names it for good even after it was moved; the start for a single event.
    qint64 instanceMs = 0;

    bool operator==(const CalendarEvent&) const = default;
};

} // namespace hourbloom
