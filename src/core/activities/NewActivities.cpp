/*
 * Builds activities with a fresh id and starting values but adds them to no list; the caller does
 * that.
 */
#include "core/activities/NewActivities.h"

#include "core/common/Clock.h"
#include "core/common/IdSource.h"

namespace hourbloom::newactivity {

Activity appointment(IdSource& ids)
{
    Activity a;
    a.id.set(ids.next());
    a.activityClass.set(ActivityClass::S);
    a.title.set(QString());
    // With no start, applyStartTimeStatus passes the appointment over until a time is set.
    a.dueRange.set(DueRange{std::nullopt, QString()});
    a.status.set(ActivityStatus::Idle);
    a.parentId.setNull();
    return a;
}

Activity idlePeriod(const Clock& clock, IdSource& ids)
{
    // Starts as an appointment, so it has class S and differs only in its start and its flag.
    Activity a = appointment(ids);
    a.dueRange.set(DueRange{clock.nowMs(), QString()});
    a.isUntaetigkeit.set(true);
    return a;
}

Activity todo(const Clock& clock, IdSource& ids)
{
    Activity a;
    a.id.set(ids.next());
    a.activityClass.set(ActivityClass::T);
    a.title.set(QString());
    a.estPomoI.set(QString());
    a.pomoType.set(PomoType::Tomato);
    a.status.set(ActivityStatus::Idle);
    a.dueDate.set(clock.nowMs());
    a.parentId.setNull();
    return a;
}

} // namespace hourbloom::newactivity
