/*
 * Converts a tag between its stored JSON object and the struct, and builds the starter set.
 * Reading picks out five known members and leaves the rest in extra; writing starts from extra and
 * lays the five over it, so unknown members survive a round trip.
 */
#include "core/activities/Tag.h"

#include "core/common/CheckedNumber.h"
#include "core/store/JsonStorage.h"

namespace hourbloom {

namespace {
const QLatin1String idKey("id");
const QLatin1String nameKey("name");
const QLatin1String colorKey("color");
const QLatin1String backgroundKey("backgroundColor");
const QLatin1String countKey("count");
} // namespace

Tag Tag::fromJson(const QJsonObject& object)
{
    Tag tag;
    // An id that is not accepted becomes 0 instead of failing the load, so damaged entries can
    // share id 0.
    tag.id = checked::integer(object.value(idKey), 0, maxListId).value_or(0);
    tag.name = object.value(nameKey).toString();
    tag.color = object.value(colorKey).toString();
    tag.backgroundColor = object.value(backgroundKey).toString();
    tag.count = checked::integer(object.value(countKey), 0, checked::maxExact).value_or(0);
    tag.extra = object;
    // extra takes part in the defaulted comparison, so a stale name left in it would make
    // otherwise equal tags differ.
    for (const QLatin1String& key : {idKey, nameKey, colorKey, backgroundKey, countKey}) {
        tag.extra.remove(key);
    }
    return tag;
}

QJsonObject Tag::toJson() const
{
    QJsonObject object = extra;
    object.insert(idKey, id);
    object.insert(nameKey, name);
    object.insert(colorKey, color);
    object.insert(backgroundKey, backgroundColor);
    object.insert(countKey, count);
    return object;
}

QList<Tag> Tag::defaults()
{
    const auto tag = [](qint64 id, const char* name, const char* color, const char* background) {
        // Positional, in the field order of Tag: swapping two of the strings would still compile.
        return Tag{id,
                   QString::fromLatin1(name),
                   QString::fromLatin1(color),
                   QString::fromLatin1(background),
                   0,
                   {}};
    };
    return {
        tag(1, "Urgent", "#de576d", "rgba(245, 210, 217, 0.4)"),
        tag(2, "Important", "#fcb040", "rgba(252, 234, 206, 0.5)"),
        tag(3, "Work", "#2080f0", "rgba(206, 227, 252, 0.5)"),
        tag(4, "Study", "#36ad6a", "rgba(204, 234, 218, 0.5)"),
        tag(5, "Personal", "#8040f0", "rgba(232, 206, 252, 0.4)"),
        tag(6, "Idea", "#fbc02d", "rgba(255, 249, 196, 0.6)"),
    };
}

} // namespace hourbloom
