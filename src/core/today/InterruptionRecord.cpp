/*
 * Converts an interruption record to and from JSON, with one list of fields serving both
 * directions so that the stored names cannot drift apart.
 */
#include "core/today/InterruptionRecord.h"

#include "core/records/RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

// Every field with its stored name, reader and writer.
const auto visitInterruption = [](auto& r, const auto& visit) {
    // The field is passed by reference: reading fills it in, while toJson passes a const record.
    visit(r.id, "id", readNumber, number);
    visit(r.interruptionClass, "class", readInterruption, interruptionValue);
    visit(r.description, "description", readText, textValue);
    visit(r.activityType, "activityType", readClass, classValue);
};

} // namespace

InterruptionRecord InterruptionRecord::fromJson(const QJsonObject& object)
{
    return readRecord<InterruptionRecord>(object, "interruption record", visitInterruption);
}

QJsonObject InterruptionRecord::toJson() const
{
    return writeRecord(*this, visitInterruption);
}

} // namespace hourbloom
