#pragma once

#include "core/dayplan/TimetableBlock.h"
#include "core/records/Schedule.h"
#include "core/records/Todo.h"

#include <QByteArray>

namespace hourbloom::planics {

struct Counts
{
    int planned = 0;
    int finished = 0;
};

// The day's plan as an iCalendar text any calendar imports: each pomodoro the
// timeline plans for a to-do of the day, and each finished to-do's span, in
// UTC. Uids stay the same from one export to the next, so a calendar that
// reads the file again updates its events instead of doubling them.
QByteArray dayPlan(qint64 appDate, const TimetableBlocks& blocks, const TodoList& todosOfDay,
                   const ScheduleList& schedulesOfDay, qint64 stampMs, Counts* counts = nullptr);

// Writes the text whole or not at all, so a calendar reading the file never
// sees half of it and a failed write leaves the file before in place.
bool writeFile(const QString& path, const QByteArray& text, QString* error);

} // namespace hourbloom::planics
