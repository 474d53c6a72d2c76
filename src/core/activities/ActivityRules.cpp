#include "core/activities/ActivityOperations.h"
#include "core/activities/RowLookup.h"
#include "core/common/Clock.h"
#include "core/common/DateHelpers.h"

#include <QHash>

// The automatic rules: rows follow their activities, appointments take their
// status from their start, and a new day brings its appointments in.
namespace hourbloom {

using rowlookup::rowOf;

ListsDelta ActivityOperations::syncRowsFromActivities()
{
    ListsDelta changed;
    // The first row of each activity, found once: the lists run to thousands.
    const auto firstRows = [](auto& rows) {
        // Maps an activity id to a position in the list. When several rows share an activity the
        // first one wins, and the positions stay valid because the sync adds and removes no rows.
        QHash<qint64, qsizetype> index;
        index.reserve(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].activityId.has() && !index.contains(*rows[i].activityId)) {
                index.insert(*rows[i].activityId, i);
            }
        }
        return index;
    };
    const QHash<qint64, qsizetype> scheduleOf = firstRows(m_schedules);
    const QHash<qint64, qsizetype> todoOf = firstRows(m_todos);
    for (const Activity& a : std::as_const(m_activities)) {
        if (!a.id.has()) {
            continue;
        }
        const ActivityStatus status = a.status.valueOr(ActivityStatus::Idle);
        // -1 means the activity has no such row, and it is tested before the list is indexed.
        const qsizetype scheduleAt = scheduleOf.value(*a.id, -1);
        const qsizetype todoAt = todoOf.value(*a.id, -1);
        // Fields are compared as they are set: a row is not copied to see whether it changed.
        if (Schedule* s = scheduleAt < 0 ? nullptr : &m_schedules[scheduleAt]) {
            bool rowChanged = s->activityTitle.assignFrom(a.title);
            // The |= operator evaluates its right side even when rowChanged is already true; with
            // || the first changed field would keep the later ones from being copied.
            rowChanged |= s->activityDueRange.assign(
                a.dueRange.valueOr(DueRange{std::nullopt, QStringLiteral("0")}));
            rowChanged |= s->status.assign(status);
            rowChanged |= s->location.assign(a.location.valueOr(QString()));
            rowChanged |= s->taskId.assignFrom(a.taskId);
            if (rowChanged) {
                changed.schedules.update(s->id.optional());
            }
        }
        if (Todo* t = todoAt < 0 ? nullptr : &m_todos[todoAt]) {
            bool rowChanged = t->activityTitle.assignFrom(a.title);
            const bool hasEstimateText = a.estPomoI.has() && !a.estPomoI->isEmpty();
            if (a.pomoType.optional() == PomoType::Cherry) {
                rowChanged |= t->estPomo.assign({4});
            } else if (!hasEstimateText) {
                rowChanged |= t->estPomo.assignAbsent();
            } else {
                const std::optional<qint64> n = estimateFromText(*a.estPomoI);
                // Only the first group follows the activity; later groups belong to the row and
                // stay. With groups 3, 2 and a text read as 5 the row gets 5, 2, and a text that
                // yields no number leaves 3, 2.
                QList<qint64> groups = t->estPomo.valueOr({});
                if (groups.isEmpty()) {
                    groups = n ? QList<qint64>{*n} : QList<qint64>{};
                } else if (n) {
                    groups[0] = *n;
                }
                rowChanged |= t->estPomo.assign(std::move(groups));
            }
            rowChanged |= t->status.assign(status);
            rowChanged |= t->pomoType.assignFrom(a.pomoType);
            if (a.dueDate.has()) {
                rowChanged |= t->dueDate.assign(*a.dueDate);
            }
            if (rowChanged) {
                changed.todos.update(t->id.optional());
            }
        }
    }
    return changed;
}

ListsDelta ActivityOperations::applyStartTimeStatus()
{
    ListsDelta changed;
    const qint64 now = m_clock.nowMs();
    const qint64 todayStart = dates::getDayStart(now);
    const qint64 tomorrowStart = dates::addDaysToDayStart(now, 1);
    for (Activity& a : m_activities) {
        if (!a.dueRange.has() || !a.dueRange->start) {
            continue;
        }
        const ActivityStatus status = a.status.valueOr(ActivityStatus::Idle);
        if (status == ActivityStatus::Done || status == ActivityStatus::Cancelled) {
            continue;
        }
        const qint64 start = *a.dueRange->start;
        // The test for today comes first, so at 15:00 a start at 09:00 today is Ongoing, not
        // Suspended. A start yesterday gives Suspended and one tomorrow gives Idle.
        const ActivityStatus next = start >= todayStart && start < tomorrowStart
                                        ? ActivityStatus::Ongoing
                                    : start < now ? ActivityStatus::Suspended
                                                  : ActivityStatus::Idle;
        // Compared as an optional: an activity with no status at all gets one written, even when
        // that is Idle.
        if (a.status.optional() != next) {
            a.status.set(next);
            changed.activities.update(a.id.optional());
        }
    }
    return changed;
}

ListsDelta ActivityOperations::rollOverDay(qint64 newDay)
{
    ListsDelta changed;
    for (Todo& t : m_todos) {
        if (t.status.optional() != ActivityStatus::Ongoing) {
            continue;
        }
        t.status.set(ActivityStatus::Delayed);
        changed.todos.update(t.id.optional());
        if (t.activityId.has()) {
            setActivityStatus(*t.activityId, ActivityStatus::Delayed, changed);
        }
    }
    const QString day = dates::formatAnyDate(newDay);
    for (Activity& a : m_activities) {
        if (a.activityClass.optional() != ActivityClass::S || !a.dueRange.has() ||
            !a.dueRange->start || !a.id.has()) {
            continue;
        }
        // An appointment that already has a schedule row is left alone, so its status is not set
        // back to Ongoing.
        if (dates::formatAnyDate(*a.dueRange->start) == day && !rowOf(m_schedules, *a.id)) {
            a.status.set(ActivityStatus::Ongoing);
            changed.activities.update(*a.id);
        }
    }
    return changed;
}

} // namespace hourbloom
