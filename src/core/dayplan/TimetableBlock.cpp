#include "core/dayplan/TimetableBlock.h"

namespace hourbloom {

TimetableBlock TimetableBlock::fromJson(const QJsonObject& object)
{
    const auto text = [&](const char* key) {
        const QJsonValue value = object.value(QLatin1String(key));
        // Ids written as numbers by another version still read as their text.
        return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
    };
    return {text("id"), text("category"), text("start"), text("end")};
}

QJsonObject TimetableBlock::toJson() const
{
    return {{QLatin1String("id"), id},
            {QLatin1String("category"), category},
            {QLatin1String("start"), start},
            {QLatin1String("end"), end}};
}

} // namespace hourbloom
