/*
 * Ties the fields of a schedule to their stored names, readers and writers in one table,
 * visitSchedule. Reading an object, reading a single scanned member, writing and fingerprinting
 * all walk this table, so they agree on the names. A field left out of it would be neither read
 * nor written, and a change to it would not alter the fingerprint.
 */
#include "core/records/Schedule.h"

#include "core/records/RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

// Every field with its stored name, reader and writer.
const auto visitSchedule = [](auto& s, const auto& visit) {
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
};

} // namespace

Schedule Schedule::fromJson(const QJsonObject& object)
{
    return readRecord<Schedule>(object, "schedule", visitSchedule);
}

bool Schedule::readMember(QByteArrayView key, const ScannedValue& value)
{
    // Leaves `stored` untouched: when this gives false, the member has not been kept anywhere in
    // the record.
    return readRecordMember(*this, key, value, "schedule", visitSchedule);
}

size_t Schedule::fingerprint() const
{
    return recordFingerprint(*this, visitSchedule);
}

QJsonObject Schedule::toJson() const
{
    return writeRecord(*this, visitSchedule);
}

} // namespace hourbloom
