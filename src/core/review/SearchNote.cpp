/*
 * Fills the two members the search needs, either one scanned member at a time or from a whole
 * parsed object.
 */
#include "core/review/SearchNote.h"

#include "core/common/CheckedNumber.h"
#include "core/store/ScannedValue.h"

namespace hourbloom {

bool SearchNote::readMember(QByteArrayView key, const ScannedValue& value)
{
    if (key == "sourceId") {
        // A value of the wrong kind clears the field, so nothing from an earlier member of the
        // same name remains.
        sourceId = value.kind == ScannedValue::Kind::Number ? checked::integer(value.number)
                                                            : std::nullopt;
    } else if (key == "description") {
        description = value.kind == ScannedValue::Kind::Text ? value.text : QString();
    }
    return true;
}

SearchNote SearchNote::fromJson(const QJsonObject& object)
{
    SearchNote note;
    note.sourceId = checked::integer(object.value(QLatin1String("sourceId")));
    note.description = object.value(QLatin1String("description")).toString();
    return note;
}

} // namespace hourbloom
