#include "core/today/RatingRecord.h"

#include "core/records/RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

// Every field with its stored name, reader and writer.
const auto visitRating = [](auto& r, const auto& visit) {
    visit(r.id, "id", readNumber, number);
    visit(r.value, "value", readNumber, number);
    visit(r.description, "description", readText, textValue);
};

} // namespace

RatingRecord RatingRecord::fromJson(const QJsonObject& object)
{
    return readRecord<RatingRecord>(object, "rating", visitRating);
}

QJsonObject RatingRecord::toJson() const
{
    return writeRecord(*this, visitRating);
}

} // namespace hourbloom
