/*
 * Converts an activity to and from JSON, reads it member by member and hashes it, all through one
 * table of fields. Each operation hands the table a different visitor, so a field added there
 * takes part in all of them. Members outside the table travel in `stored` from reading to writing.
 */
#include "Activity.h"

#include "RecordCodec.h"

namespace hourbloom {

Q_LOGGING_CATEGORY(lcRecords, "hourbloom.records")

namespace {

using namespace recordcodec;

// Every field with its stored name, reader and writer.
template <typename Record, typename Visit> void visitActivity(Record& a, const Visit& visit)
{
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
}

} // namespace

Activity Activity::fromJson(const QJsonObject& object)
{
    Activity activity;
    visitActivity(activity, Reader{object, "activity"});
    // Only what this version does not read is kept to be written back.
    activity.stored = object;
    visitActivity(activity, KnownMemberRemover{activity.stored});
    return activity;
}

// Fills one field of this record and leaves `stored` untouched, unlike fromJson. The result is
// what the visitor leaves in `found`.
bool Activity::readMember(QByteArrayView key, const ScannedValue& value)
{
    bool found = false;
    visitActivity(*this, MemberReader{key, value, "activity", found});
    return found;
}

size_t Activity::fingerprint() const
{
    size_t seed = 0;
    // Members kept in `stored` are not hashed, so a change in them alone leaves the fingerprint as
    // it was.
    visitActivity(*this, Hasher{seed});
    return seed;
}

QJsonObject Activity::toJson() const
{
    // Starting from `stored` carries the unread members along; the fields are then written into
    // that copy.
    QJsonObject object = stored;
    visitActivity(*this, Writer{object});
    return object;
}

} // namespace hourbloom
