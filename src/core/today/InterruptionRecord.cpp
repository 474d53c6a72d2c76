#include "InterruptionRecord.h"

#include "store/RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

template <typename Record, typename Visit> void visitInterruption(Record& r, const Visit& visit)
{
    visit(r.id, "id", readNumber, number);
    visit(r.interruptionClass, "class", readInterruption, interruptionValue);
    visit(r.description, "description", readText, textValue);
    visit(r.activityType, "activityType", readClass, classValue);
}

} // namespace

InterruptionRecord InterruptionRecord::fromJson(const QJsonObject& object)
{
    InterruptionRecord record;
    visitInterruption(record, Reader{object, "interruption record"});
    record.stored = object;
    visitInterruption(record, KnownMemberRemover{record.stored});
    return record;
}

QJsonObject InterruptionRecord::toJson() const
{
    QJsonObject object = stored;
    visitInterruption(*this, Writer{object});
    return object;
}

} // namespace hourbloom
