#pragma once

// Shared by the record types: value writers, and a reader and a writer that a
// record applies to all of its fields with one table.

#include "core/records/RecordField.h"
#include "core/records/RecordValues.h"
#include "core/store/ScannedValue.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <type_traits>

namespace hourbloom::recordcodec {

using namespace recordjson;

inline QJsonValue textValue(const QString& text)
{
    return text;
}

inline QJsonValue boolValue(bool value)
{
    return value;
}

inline QJsonValue classValue(ActivityClass value)
{
    return classText(value);
}

inline QJsonValue pomoTypeValue(PomoType value)
{
    return pomoTypeText(value);
}

inline QJsonValue statusValue(ActivityStatus value)
{
    return statusText(value);
}

inline QJsonValue interruptionValue(InterruptionClass value)
{
    return interruptionText(value);
}

// Applies one read or write over every field of a record with the same table.
struct Reader
{
    const QJsonObject& object;
    const char* recordName;
    template <typename T, typename Parse, typename Write>
    void operator()(RecordField<T>& field, const char* key, Parse parse, Write) const
    {
        field.read(object, QLatin1String(key), parse, recordName);
    }
};

// Reads one scanned member by its name; `found` tells whether the record
// knows it. Values of the field's own kind are set directly, the rest go
// through the field's JSON reader, as a member of a parsed object would.
struct MemberReader
{
    QByteArrayView key;
    const ScannedValue& value;
    const char* recordName;
    bool& found;

    template <typename T> static std::optional<T> direct(const ScannedValue& v)
    {
        using Kind = ScannedValue::Kind;
        if constexpr (std::is_same_v<T, qint64>) {
            if (v.kind == Kind::Number) {
                return qint64(v.number);
            }
        } else if constexpr (std::is_same_v<T, QString>) {
            if (v.kind == Kind::Text) {
                return v.text;
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            if (v.kind == Kind::Bool) {
                return v.boolean;
            }
        } else if constexpr (std::is_same_v<T, QList<qint64>>) {
            if (v.kind == Kind::Numbers) {
                return v.numbers;
            }
        } else if constexpr (std::is_same_v<T, ActivityStatus>) {
            if (v.kind == Kind::Text) {
                return statusFromText(v.text);
            }
        } else if constexpr (std::is_same_v<T, PomoType>) {
            if (v.kind == Kind::Text) {
                return pomoTypeFromText(v.text);
            }
        } else if constexpr (std::is_same_v<T, ActivityClass>) {
            if (v.kind == Kind::Text) {
                return classFromText(v.text);
            }
        } else if constexpr (std::is_same_v<T, InterruptionClass>) {
            if (v.kind == Kind::Text) {
                return interruptionFromText(v.text);
            }
        }
        return std::nullopt;
    }

    // A reader with bounds checks a value found directly as well.
    template <typename Parse, typename T> static bool accepted(const Parse& parse, const T& typed)
    {
        if constexpr (requires { parse.accepts(typed); }) {
            return parse.accepts(typed);
        } else {
            return true;
        }
    }

    template <typename T, typename Parse, typename Write>
    void operator()(RecordField<T>& field, const char* name, Parse parse, Write) const
    {
        if (found || key.size() == 0 || key[0] != name[0] || key != QByteArrayView(name)) {
            return;
        }
        found = true;
        if (value.kind == ScannedValue::Kind::Null) {
            field.setNull();
        } else if (std::optional<T> typed = direct<T>(value); typed && accepted(parse, *typed)) {
            field.set(std::move(*typed));
        } else {
            field.readValue(value.toJson(), QLatin1String(name), parse, recordName);
        }
    }
};

// Leaves in `object` only the members no field stands for.
struct KnownMemberRemover
{
    QJsonObject& object;
    template <typename T, typename Parse, typename Write>
    void operator()(const RecordField<T>&, const char* name, Parse, Write) const
    {
        object.remove(QLatin1String(name));
    }
};

struct Writer
{
    QJsonObject& object;
    template <typename T, typename Parse, typename Write>
    void operator()(const RecordField<T>& field, const char* key, Parse, Write write) const
    {
        field.write(object, QLatin1String(key), write);
    }
};

// A fingerprint of every field, to notice a changed record without copying it.
struct Hasher
{
    size_t& seed;

    static size_t valueHash(qint64 v) { return qHash(v); }
    static size_t valueHash(bool v) { return qHash(v); }
    static size_t valueHash(const QString& v) { return qHash(v); }
    static size_t valueHash(const QList<qint64>& v) { return qHashRange(v.begin(), v.end()); }
    static size_t valueHash(const DueRange& v)
    {
        return qHashMulti(0, v.start.has_value(), v.start.value_or(0), v.duration);
    }
    template <typename Enum> static size_t valueHash(Enum v) { return qHash(int(v)); }

    template <typename T, typename Parse, typename Write>
    void operator()(const RecordField<T>& field, const char*, Parse, Write) const
    {
        seed = qHashMulti(seed, field.has(), field.isNull(), field.has() ? valueHash(*field) : 0,
                          qHash(field.raw()));
    }
};

// A record's whole reading and writing from its one table of fields,
// `visitAll(record, visit)`.
template <typename Record, typename VisitAll>
Record readRecord(const QJsonObject& object, const char* recordName, const VisitAll& visitAll)
{
    Record record;
    visitAll(record, Reader{object, recordName});
    // Only what this version does not read is kept to be written back.
    record.stored = object;
    visitAll(record, KnownMemberRemover{record.stored});
    return record;
}

template <typename Record, typename VisitAll>
QJsonObject writeRecord(const Record& record, const VisitAll& visitAll)
{
    QJsonObject object = record.stored;
    visitAll(record, Writer{object});
    return object;
}

template <typename Record, typename VisitAll>
bool readRecordMember(Record& record, QByteArrayView key, const ScannedValue& value,
                      const char* recordName, const VisitAll& visitAll)
{
    bool found = false;
    visitAll(record, MemberReader{key, value, recordName, found});
    return found;
}

template <typename Record, typename VisitAll>
size_t recordFingerprint(const Record& record, const VisitAll& visitAll)
{
    size_t seed = 0;
    visitAll(record, Hasher{seed});
    return seed;
}

} // namespace hourbloom::recordcodec
