#pragma once

// Shared by the record types: value writers, and a reader and a writer that a
// record applies to all of its fields with one table.

#include "RecordField.h"
#include "RecordValues.h"

#include <QHashFunctions>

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

} // namespace hourbloom::recordcodec
