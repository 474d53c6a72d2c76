/*
 * Converts activities to and from JSON through a single table of fields. Reading a whole object,
 * reading one member, writing and fingerprinting all hand visitActivity to the shared record
 * functions, so they cover the same fields under the same names.
 */
#include "core/records/Activity.h"

#include "core/records/RecordCodec.h"

namespace hourbloom {

Q_LOGGING_CATEGORY(lcRecords, "hourbloom.records")

namespace {

using namespace recordcodec;

// Every field with its stored name, reader and writer.
const auto visitActivity = [](auto& a, const auto& visit) {
    // A new field needs a line here, or it is neither read, written nor part of the fingerprint,
    // although operator== compares it. The texts are the stored keys: renaming one stops existing
    // data from being matched to its field.
    visit(a.id, "id", readNumber, number);
    visit(a.activityClass, "class", readClass, classValue);
    visit(a.title, "title", readText, textValue);
    visit(a.status, "status", readStatus, statusValue);
    visit(a.parentId, "parentId", readNumber, number);
    visit(a.tagIds, "tagIds", readNumbers, numbers);
    visit(a.taskId, "taskId", readNumber, number);
    visit(a.pomoType, "pomoType", readPomoType, pomoTypeValue);
    visit(a.estPomoI, "estPomoI", readText, textValue);
    visit(a.dueDate, "dueDate", readNumber, number);
    visit(a.dueRange, "dueRange", readDueRange, dueRange);
    visit(a.location, "location", readText, textValue);
    visit(a.isUntaetigkeit, "isUntaetigkeit", readBool, boolValue);
    visit(a.interruption, "interruption", readInterruption, interruptionValue);
    visit(a.projectId, "projectId", readNumber, number);
};

} // namespace

Activity Activity::fromJson(const QJsonObject& object)
{
    return readRecord<Activity>(object, "activity", visitActivity);
}

bool Activity::readMember(QByteArrayView key, const ScannedValue& value)
{
    return readRecordMember(*this, key, value, "activity", visitActivity);
}

size_t Activity::fingerprint() const
{
    return recordFingerprint(*this, visitActivity);
}

QJsonObject Activity::toJson() const
{
    return writeRecord(*this, visitActivity);
}

} // namespace hourbloom
