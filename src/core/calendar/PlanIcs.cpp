/*
 * Builds the iCalendar text for one day and, as a separate step, puts text on disk. dayPlan has
 * the planner cut the day into segments and allot the to-dos to them, then fills a libical tree
 * with an event for each planned entry it keeps and each finished span that has a length. The tree
 * is turned into text and freed before dayPlan returns, so callers only ever hold a QByteArray.
 * writeFile knows nothing of calendars and replaces the target in one step.
 */
#include "core/calendar/PlanIcs.h"

#include "core/dayplan/DragMap.h"
#include "core/dayplan/SegmentPlanner.h"

#include <QDateTime>
#include <QSaveFile>
#include <algorithm>
#include <libical/ical.h>

namespace hourbloom::planics {

namespace {

// Whole seconds are all an iCalendar time holds, so the division drops the milliseconds: 61999
// becomes second 61. The zero says the value is a time and not a bare date.
icaltimetype utc(qint64 ms)
{
    return icaltime_from_timet_with_zone(time_t(ms / 1000), 0, icaltimezone_get_utc_timezone());
}

// The calendar takes ownership of the finished event, and the event of its properties, so nothing
// is freed here. libical copies the strings it is given, which is why the temporary toUtf8()
// buffers may die at the end of each statement.
void addEvent(icalcomponent* calendar, const QString& uid, const QString& summary,
              const QString& category, qint64 startMs, qint64 endMs, qint64 stampMs)
{
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utc(stampMs)));
    icalcomponent_add_property(event, icalproperty_new_dtstart(utc(startMs)));
    icalcomponent_add_property(event, icalproperty_new_dtend(utc(endMs)));
    icalcomponent_add_property(event, icalproperty_new_summary(summary.toUtf8().constData()));
    if (!category.isEmpty()) {
        icalcomponent_add_property(event,
                                   icalproperty_new_categories(category.toUtf8().constData()));
    }
    // Planned time is not busy time for others to see.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_component(calendar, event);
}

} // namespace

QByteArray dayPlan(qint64 appDate, const TimetableBlocks& blocks, const TodoList& todosOfDay,
                   const ScheduleList& schedulesOfDay, qint64 stampMs, Counts* counts)
{
    // The argument list is variadic and ends at nullptr, so a further property has to go in before
    // it.
    icalcomponent* calendar =
        icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                            icalproperty_new_prodid("-//Hourbloom//Day plan//EN"), nullptr);
    // The local calendar day, used only inside the uids: to-do 12 with index 0 on 5 March 2024
    // becomes plan-20240305-12-0@hourbloom.
    const QString day =
        QDateTime::fromMSecsSinceEpoch(appDate).toString(QStringLiteral("yyyyMMdd"));
    const PomodoroSegments segments =
        segments::buildPomodoroSegments(appDate, blocks, schedulesOfDay);
    const segments::DisplayedAllocation planned =
        segments::displayedAllocation(appDate, todosOfDay, segments, DragMap());
    Counts made;
    // Gathered before the planned entries are walked, because isFinished looks in this list to
    // drop entries whose to-do already has a span.
    const QList<segments::ActualSpan> finished = segments::actualSpans(todosOfDay);
    const auto isFinished = [&finished](qint64 todoId) {
        return std::any_of(
            finished.cbegin(), finished.cend(),
            [todoId](const segments::ActualSpan& span) { return span.todoId == todoId; });
    };
    for (const TodoSegment& entry : planned.entries) {
        // A finished to-do is shown where it was done, not where it was planned.
        if (entry.end <= entry.start || isFinished(entry.todoId)) {
            continue;
        }
        // The pomodoro itself, without the break the segment ends with.
        const qint64 end = std::min(entry.end, entry.start + segments::workMs);
        // Uid parts must not depend on the title, the times or the stamp, or a renamed or shifted
        // entry would arrive as a new event.
        addEvent(calendar,
                 QStringLiteral("plan-%1-%2-%3@hourbloom")
                     .arg(day)
                     .arg(entry.todoId)
                     .arg(entry.todoIndex),
                 QStringLiteral("🍅 %1").arg(entry.todoTitle), entry.category, entry.start, end,
                 stampMs);
        ++made.planned;
    }
    // A to-do that has a span here was skipped above even if its span is empty, so such a to-do
    // appears in neither form.
    for (const segments::ActualSpan& span : finished) {
        if (span.end <= span.start) {
            continue;
        }
        addEvent(calendar, QStringLiteral("done-%1@hourbloom").arg(span.todoId),
                 QStringLiteral("✓ %1").arg(span.todoTitle), span.category, span.start, span.end,
                 stampMs);
        ++made.finished;
    }
    // The _r variant hands over a buffer the caller must release; QByteArray copies it first, so
    // the text outlives both the buffer and the tree.
    char* text = icalcomponent_as_ical_string_r(calendar);
    const QByteArray written(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    if (counts) {
        *counts = made;
    }
    return written;
}

bool writeFile(const QString& path, const QByteArray& text, QString* error)
{
    // QSaveFile writes to a temporary file and commit() moves it over the target. The checks run
    // left to right, so a short write never reaches commit() and the destructor discards the
    // temporary file. On failure `error` is written through and must not be null.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace hourbloom::planics
