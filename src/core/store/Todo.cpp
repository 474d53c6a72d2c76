#include "Todo.h"

#include "RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

// Every field with its stored name, reader and writer.
template <typename Record, typename Visit> void visitTodo(Record& t, const Visit& visit)
{
    visit(t.id, "id", readNumber, number);
    visit(t.activityId, "activityId", readNumber, number);
    visit(t.activityTitle, "activityTitle", readText, textValue);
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
}

} // namespace

Todo Todo::fromJson(const QJsonObject& object)
{
    Todo todo;
    visitTodo(todo, Reader{object, "todo"});
    // Only what this version does not read is kept to be written back.
    todo.stored = object;
    // Known members are removed from the kept object, so `stored` holds no second, ageing copy of
    // a field.
    visitTodo(todo, KnownMemberRemover{todo.stored});
    return todo;
}

// Walks the whole list for a single member; `found` starts false and reports whether the reader
// took it.
bool Todo::readMember(QByteArrayView key, const ScannedValue& value)
{
    bool found = false;
    visitTodo(*this, MemberReader{key, value, "todo", found});
    return found;
}

// Covers the listed fields only: a change in `stored` alone leaves the result the same.
size_t Todo::fingerprint() const
{
    size_t seed = 0;
    visitTodo(*this, Hasher{seed});
    return seed;
}

QJsonObject Todo::toJson() const
{
    // Starts from the unread members, then puts the current fields on top.
    QJsonObject object = stored;
    visitTodo(*this, Writer{object});
    return object;
}

} // namespace hourbloom
