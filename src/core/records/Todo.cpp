/*
 * Ties the fields of a to-do to their stored names, readers and writers in visitTodo, the one
 * table behind reading, writing and fingerprinting. A new field needs a line there, or its stored
 * value stays among the unread members.
 */
#include "core/records/Todo.h"

#include "core/records/RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

// Every field with its stored name, reader and writer.
const auto visitTodo = [](auto& t, const auto& visit) {
    visit(t.id, "id", readNumber, number);
    visit(t.activityId, "activityId", readNumber, number);
    visit(t.activityTitle, "activityTitle", readText, textValue);
    // Both lists are read within bounds: a stored [3, 120] leaves the field unset, as 120 is over
    // 99, and is written back unchanged.
    visit(t.estPomo, "estPomo", readPomoCounts, numbers);
    visit(t.realPomo, "realPomo", readPomoCounts, numbers);
    visit(t.status, "status", readStatus, statusValue);
    visit(t.pomoType, "pomoType", readPomoType, pomoTypeValue);
    visit(t.projectName, "projectName", readText, textValue);
    visit(t.priority, "priority", readNumber, number);
    visit(t.idFormated, "idFormated", readText, textValue);
    visit(t.taskId, "taskId", readNumber, number);
    visit(t.positionIndex, "positionIndex", readNumber, number);
    visit(t.startTime, "startTime", readNumber, number);
    visit(t.doneTime, "doneTime", readNumber, number);
    visit(t.dueDate, "dueDate", readNumber, number);
};

} // namespace

Todo Todo::fromJson(const QJsonObject& object)
{
    return readRecord<Todo>(object, "todo", visitTodo);
}

bool Todo::readMember(QByteArrayView key, const ScannedValue& value)
{
    return readRecordMember(*this, key, value, "todo", visitTodo);
}

size_t Todo::fingerprint() const
{
    return recordFingerprint(*this, visitTodo);
}

QJsonObject Todo::toJson() const
{
    // Starts from `stored` and lays the fields over it; an absent field removes its name.
    return writeRecord(*this, visitTodo);
}

} // namespace hourbloom
