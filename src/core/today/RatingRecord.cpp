#include "RatingRecord.h"

#include "store/RecordCodec.h"

namespace hourbloom {

namespace {

using namespace recordcodec;

template <typename Record, typename Visit> void visitRating(Record& r, const Visit& visit)
{
    visit(r.id, "id", readNumber, number);
    visit(r.value, "value", readNumber, number);
    visit(r.description, "description", readText, textValue);
}

} // namespace

RatingRecord RatingRecord::fromJson(const QJsonObject& object)
{
    RatingRecord record;
    visitRating(record, Reader{object, "rating"});
    record.stored = object;
    visitRating(record, KnownMemberRemover{record.stored});
    return record;
}

QJsonObject RatingRecord::toJson() const
{
    QJsonObject object = stored;
    visitRating(*this, Writer{object});
    return object;
}

} // namespace hourbloom
