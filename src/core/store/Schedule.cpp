/*
 * Turns an appointment row into JSON and back, and hashes it, by walking one field list with a
 * different visitor for each job. Reading fills the typed fields and leaves the unrecognised
 * members in `stored`. Writing starts from `stored` and lays the fields over it, so those members
 * survive a round trip.
 */
#include "Schedule.h"

#include "RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

// Every field with its stored name, reader and writer.
template <typename Record, typename Visit> void visitSchedule(Record& s, const Visit& visit)
{
    visit(s.id, "id", readNumber, number);
    visit(s.activityId, "activityId", readNumber, number);
    visit(s.activityTitle, "activityTitle", readText, textValue);
    visit(s.activityDueRange, "activityDueRange", readDueRange, dueRange);
    visit(s.status, "status", readStatus, statusValue);
    visit(s.projectName, "projectName", readText, textValue);
    visit(s.location, "location", readText, textValue);
    visit(s.isUntaetigkeit, "isUntaetigkeit", readBool, boolValue);
    visit(s.taskId, "taskId", readNumber, number);
    visit(s.interruption, "interruption", readInterruption, interruptionValue);
    visit(s.doneTime, "doneTime", readNumber, number);
}

} // namespace

Schedule Schedule::fromJson(const QJsonObject& object)
{
    Schedule schedule;
    visitSchedule(schedule, Reader{object, "schedule"});
    // Only what this version does not read is kept to be written back.
    schedule.stored = object;
    // Must follow the read, and works on the copy, so `object` stays whole.
    visitSchedule(schedule, KnownMemberRemover{schedule.stored});
    return schedule;
}

bool Schedule::readMember(QByteArrayView key, const ScannedValue& value)
{
    bool found = false;
    // Each field is offered the key; `found` stays false when none takes it.
    visitSchedule(*this, MemberReader{key, value, "schedule", found});
    return found;
}

size_t Schedule::fingerprint() const
{
    // `stored` is not visited, so it leaves the hash alone.
    size_t seed = 0;
    visitSchedule(*this, Hasher{seed});
    return seed;
}

QJsonObject Schedule::toJson() const
{
    QJsonObject object = stored;
    visitSchedule(*this, Writer{object});
    return object;
}

} // namespace hourbloom
