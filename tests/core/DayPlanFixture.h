#pragma once

#include "TimeZone.h"
#include "core/common/DateHelpers.h"
#include "core/dayplan/PomodoroSegment.h"
#include "core/dayplan/TodoSegment.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"

#include <QDateTime>
#include <QStringList>

// Days, todos and appointments for the day-plan tests, and short texts of
// what the planner made, so a table row reads like the plan it expects.
namespace dayplan_fixture {

inline qint64 dayOf(const char* isoDate)
{
    return QDateTime(QDate::fromString(QString::fromLatin1(isoDate), Qt::ISODate), QTime(0, 0))
        .toMSecsSinceEpoch();
}

inline qint64 clockOn(qint64 day, const char* time)
{
    return *hourbloom::dates::timeStringToTimestamp(QString::fromLatin1(time), day);
}

inline QString hm(qint64 at)
{
    return hourbloom::dates::formatHourMinute(at);
}

inline hourbloom::Todo todo(qint64 id, const char* title, const char* type, QList<qint64> estimate,
                            qint64 priority = 0)
{
    hourbloom::Todo t;
    t.id.set(id);
    t.activityTitle.set(QString::fromUtf8(title));
    if (const auto parsed = hourbloom::recordjson::readPomoType(QString::fromUtf8(type))) {
        t.pomoType.set(*parsed);
    }
    t.estPomo.set(std::move(estimate));
    if (priority != 0) {
        t.priority.set(priority);
    }
    return t;
}

inline hourbloom::Schedule appointment(qint64 day, const char* from, int minutes, bool idle = false)
{
    hourbloom::Schedule s;
    s.id.set(clockOn(day, from));
    s.activityDueRange.set({clockOn(day, from), QString::number(minutes)});
    if (idle) {
        s.isUntaetigkeit.set(true);
    }
    return s;
}

// "1 06:00-06:25, 2 06:30-06:55" for the work segments of a category.
inline QString workOf(const hourbloom::PomodoroSegments& segments, const QString& category)
{
    QStringList parts;
    for (const auto& s : segments) {
        if (s.isWork() && s.category == category) {
            parts.append(QStringLiteral("%1 %2-%3").arg(s.pomoIndex).arg(hm(s.start), hm(s.end)));
        }
    }
    return parts.join(QStringLiteral(", "));
}

// "B#1 09:00-09:30" per entry; "!" marks overflow, "*" a completed pomodoro.
inline QString plan(const hourbloom::TodoSegments& entries)
{
    QStringList parts;
    for (const auto& e : entries) {
        parts.append(QStringLiteral("%1#%2 %3-%4%5%6")
                         .arg(e.todoTitle)
                         .arg(e.todoIndex)
                         .arg(hm(e.start), hm(e.end))
                         .arg(e.overflow ? QStringLiteral("!") : QString())
                         .arg(e.completed ? QStringLiteral("*") : QString()));
    }
    return parts.join(QStringLiteral(", "));
}

// Index in the day's list of the work segment of `category` starting at `time`.
inline qsizetype workAt(const hourbloom::PomodoroSegments& segments, qint64 day,
                        const QString& category, const char* time)
{
    const qint64 start = clockOn(day, time);
    for (const auto& s : segments) {
        if (s.isWork() && s.category == category && s.start == start) {
            return s.index;
        }
    }
    return -1;
}

} // namespace dayplan_fixture
