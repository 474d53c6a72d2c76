/*
 * Turns stored JSON values and plain texts into the typed values that record fields hold, and
 * turns them back for storing. A reader gives nothing when the value does not fit, and
 * RecordField::readValue then keeps the stored value beside an unset field. Each enum has one
 * table that serves both directions, so reading and writing cannot drift apart. Pomodoro counts
 * pass the same bounds check whether they come from JSON or from numbers already scanned.
 */
#include "core/records/RecordValues.h"

#include "core/common/CheckedNumber.h"

#include <algorithm>

namespace hourbloom {

// Skips spaces, takes one optional sign, then gathers digits until something else comes: " -12
// min" gives -12. What follows the digits is ignored.
std::optional<qint64> leadingInteger(const QString& text)
{
    // Run for every todo on every change, so parsed by hand.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Remembers where the digits should begin, so that a lone sign or a text such as "abc" can be
    // told from a real 0.
    const qsizetype digits = i;
    qint64 value = 0;
    // The limit is tested before each digit is added: a value below 2^58 times ten plus nine still
    // fits in a qint64. Digits past that point stay unread, so a very long number comes out
    // shortened but still far above maxPomoGroup.
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < (qint64(1) << 58)) {
        value = value * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (i == digits) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<qint64> estimateFromText(const QString& text)
{
    const std::optional<qint64> n = leadingInteger(text);
    // Zero is a valid estimate. "120" and "-1" give nothing rather than being cut to the nearest
    // bound.
    return n && *n >= 0 && *n <= maxPomoGroup ? n : std::nullopt;
}

// Checks the number of groups and then each group: {3, 99} passes, {3, 100} does not. An empty
// list passes.
bool arePomoCounts(const QList<qint64>& counts)
{
    return counts.size() <= maxPomoGroups &&
           std::all_of(counts.cbegin(), counts.cend(),
                       [](qint64 n) { return n >= 0 && n <= maxPomoGroup; });
}

namespace recordjson {

namespace {

// Compares the whole text, case included: "done" finds a status, "Done" finds none.
template <typename Enum, std::size_t N>
std::optional<Enum> fromTable(QStringView text, const std::pair<Enum, const char16_t*> (&table)[N])
{
    for (const auto& [entry, name] : table) {
        if (text == QStringView(name)) {
            return entry;
        }
    }
    return std::nullopt;
}

template <typename Enum, std::size_t N>
std::optional<Enum> fromTable(const QJsonValue& value,
                              const std::pair<Enum, const char16_t*> (&table)[N])
{
    if (!value.isString()) {
        return std::nullopt;
    }
    // The view points into a temporary string, which lives until this statement ends; that is
    // enough, because the result holds an enum and not the text.
    return fromTable(QStringView(value.toString()), table);
}

template <typename Enum, std::size_t N>
QString toText(Enum value, const std::pair<Enum, const char16_t*> (&table)[N])
{
    for (const auto& [entry, name] : table) {
        if (entry == value) {
            return QString::fromUtf16(name);
        }
    }
    // Reached only by a value with no entry in its table. A new enumerator therefore needs an
    // entry below, or its name is lost when the record is written.
    return {};
}

const std::pair<ActivityClass, const char16_t*> classes[] = {{ActivityClass::T, u"T"},
                                                             {ActivityClass::S, u"S"}};
const std::pair<PomoType, const char16_t*> pomoTypes[] = {
    {PomoType::Tomato, u"🍅"}, {PomoType::Grape, u"🍇"}, {PomoType::Cherry, u"🍒"}};
const std::pair<ActivityStatus, const char16_t*> statuses[] = {
    {ActivityStatus::Idle, u""},
    {ActivityStatus::Ongoing, u"ongoing"},
    {ActivityStatus::Delayed, u"delayed"},
    {ActivityStatus::Suspended, u"suspended"},
    {ActivityStatus::Cancelled, u"cancelled"},
    {ActivityStatus::Done, u"done"}};
const std::pair<InterruptionClass, const char16_t*> interruptions[] = {
    {InterruptionClass::I, u"I"}, {InterruptionClass::E, u"E"}};

} // namespace

std::optional<qint64> readNumber(const QJsonValue& value)
{
    return checked::integer(value);
}

std::optional<QString> readText(const QJsonValue& value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<bool> readBool(const QJsonValue& value)
{
    return value.isBool() ? std::optional<bool>(value.toBool()) : std::nullopt;
}

std::optional<QList<qint64>> readNumbers(const QJsonValue& value)
{
    if (!value.isArray()) {
        return std::nullopt;
    }
    // An empty array gives an empty list, which is a value; nothing is given only for a non-array
    // or an unreadable entry.
    QList<qint64> result;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& entry : array) {
        const auto number = readNumber(entry);
        if (!number) {
            return std::nullopt; // one odd entry makes the whole list unreadable
        }
        result.append(*number);
    }
    return result;
}

std::optional<QList<qint64>> PomoCountsReader::operator()(const QJsonValue& value) const
{
    std::optional<QList<qint64>> counts = readNumbers(value);
    // Counts out of bounds are treated like a wrong kind, so the field keeps the stored array
    // instead of a trimmed one.
    return counts && accepts(*counts) ? counts : std::nullopt;
}

// MemberReader looks for this method by name at compile time. If it were renamed, scanned lists
// would still compile but go in without a bounds check.
bool PomoCountsReader::accepts(const QList<qint64>& counts) const
{
    return arePomoCounts(counts);
}

std::optional<DueRange> readDueRange(const QJsonValue& value)
{
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() != 2) {
        return std::nullopt;
    }
    DueRange range;
    // A null start means none is set yet, so [null, "30"] is a valid range. A start that is
    // neither null nor a readable number rejects the whole pair.
    if (!array[0].isNull()) {
        range.start = readNumber(array[0]);
        if (!range.start) {
            return std::nullopt;
        }
    }
    if (array[1].isString()) {
        range.duration = array[1].toString();
    } else if (!array[1].isNull()) {
        return std::nullopt;
    }
    return range;
}

std::optional<ActivityClass> readClass(const QJsonValue& value)
{
    return fromTable(value, classes);
}

std::optional<PomoType> readPomoType(const QJsonValue& value)
{
    return fromTable(value, pomoTypes);
}

std::optional<ActivityStatus> readStatus(const QJsonValue& value)
{
    return fromTable(value, statuses);
}

std::optional<InterruptionClass> readInterruption(const QJsonValue& value)
{
    return fromTable(value, interruptions);
}

// These four serve MemberReader, which has the scanned text in hand and needs no QJsonValue. They
// share the tables above, so both ways of reading accept the same names.
std::optional<ActivityClass> classFromText(QStringView text)
{
    return fromTable(text, classes);
}

std::optional<PomoType> pomoTypeFromText(QStringView text)
{
    return fromTable(text, pomoTypes);
}

std::optional<ActivityStatus> statusFromText(QStringView text)
{
    return fromTable(text, statuses);
}

std::optional<InterruptionClass> interruptionFromText(QStringView text)
{
    return fromTable(text, interruptions);
}

QJsonValue number(qint64 value)
{
    // Exact for whole numbers up to 2^53 in size, the range in which a double holds each one.
    return QJsonValue(double(value));
}

QJsonValue numbers(const QList<qint64>& values)
{
    QJsonArray array;
    for (qint64 value : values) {
        array.append(double(value));
    }
    return array;
}

QJsonValue dueRange(const DueRange& range)
{
    // Keeps the two-entry shape that readDueRange demands, with null in place of a missing start.
    return QJsonArray{range.start ? QJsonValue(double(*range.start)) : QJsonValue(QJsonValue::Null),
                      range.duration};
}

QString classText(ActivityClass value)
{
    return toText(value, classes);
}

QString pomoTypeText(PomoType value)
{
    return toText(value, pomoTypes);
}

QString statusText(ActivityStatus value)
{
    return toText(value, statuses);
}

QString interruptionText(InterruptionClass value)
{
    return toText(value, interruptions);
}

} // namespace recordjson
} // namespace hourbloom
