#pragma once

#include "core/store/ScannedValue.h"
#include "core/store/Utf8JsonScanner.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>

namespace hourbloom {

// Reads a stored list of records straight from its UTF-8 text, without first
// building a JSON document of thousands of objects. Records of the common
// shape (known members; texts without escapes; whole numbers; flat lists) are
// read member by member; any other record is read by the general parser from
// its own span of text, so both ways give the same record.
//
// Gives nothing when the text is not a list of objects this reader can walk;
// the caller then reads it the general way, which also reports what is wrong.
template <typename Record> std::optional<QList<Record>> readRecordList(QByteArrayView utf8)
{
    enum class Member
    {
        Read,
        Other, // valid JSON, but for the general parser
        Broken,
    };
    Utf8JsonScanner scan(utf8);

    using Kind = ScannedValue::Kind;

    // A text, number, true, false or null.
    const auto scalar = [&scan](ScannedValue* value) {
        switch (scan.peek()) {
        case '"': {
            QByteArrayView body;
            bool plain = false;
            if (!scan.scanString(&body, &plain)) {
                return Member::Broken;
            }
            value->kind = Kind::Text;
            value->text = QString::fromUtf8(body);
            return plain ? Member::Read : Member::Other;
        }
        case 't':
        case 'f':
            value->kind = Kind::Bool;
            value->boolean = scan.peek() == 't';
            return scan.scanLiteral(value->boolean ? "true" : "false") ? Member::Read
                                                                       : Member::Broken;
        case 'n':
            value->kind = Kind::Null;
            return scan.scanLiteral("null") ? Member::Read : Member::Broken;
        case '[':
        case '{':
            return Member::Other;
        default: {
            bool simple = false;
            if (!scan.scanNumber(&value->number, &simple)) {
                return Member::Broken;
            }
            value->kind = Kind::Number;
            return simple ? Member::Read : Member::Other;
        }
        }
    };

    // A member's value: a scalar, or a list of scalars.
    const auto memberValue = [&](ScannedValue* value) {
        if (scan.peek() != '[') {
            return scalar(value);
        }
        value->kind = Kind::Numbers;
        Member entries = Member::Read;
        const bool walked = scan.scanItems('[', ']', [&] {
            ScannedValue entry;
            entries = scalar(&entry);
            if (entries != Member::Read) {
                return false;
            }
            if (value->kind == Kind::Numbers && entry.kind == Kind::Number) {
                value->numbers.append(qint64(entry.number));
                return true;
            }
            if (value->kind == Kind::Numbers) {
                // Not all numbers after all: the list as JSON.
                value->list = value->toJson().toArray();
                value->kind = Kind::Json;
            }
            value->list.append(entry.toJson());
            return true;
        });
        return walked ? Member::Read : entries == Member::Read ? Member::Broken : entries;
    };

    // One object at the scanner; `record` is valid when the result is Read.
    const auto object = [&](Record* record) {
        QVarLengthArray<QByteArrayView, 16> seen;
        bool other = false;
        const bool walked = scan.scanItems('{', '}', [&] {
            QByteArrayView key;
            bool plainKey = false;
            if (!scan.scanName(&key, &plainKey)) {
                return false;
            }
            if (other) {
                return scan.skipValue();
            }
            const qsizetype valueStart = scan.position();
            ScannedValue value;
            const Member m = memberValue(&value);
            if (m == Member::Broken) {
                return false;
            }
            // A repeated or unknown member, or an unusual value: the general
            // parser reads the whole record.
            other = m == Member::Other || !plainKey ||
                    std::find(seen.cbegin(), seen.cend(), key) != seen.cend() ||
                    !record->readMember(key, value);
            seen.append(key);
            if (!other) {
                return true;
            }
            scan.setPosition(valueStart);
            return scan.skipValue();
        });
        return !walked ? Member::Broken : other ? Member::Other : Member::Read;
    };

    QList<Record> records;
    scan.skipSpace();
    const bool walked = scan.scanItems('[', ']', [&] {
        // Entries that are not records are for the general way.
        if (scan.peek() != '{') {
            return false;
        }
        const qsizetype start = scan.position();
        Record& record = records.emplaceBack();
        const Member m = object(&record);
        if (m == Member::Other) {
            QJsonParseError error;
            const QJsonDocument document =
                QJsonDocument::fromJson(scan.slice(start, scan.position()).toByteArray(), &error);
            if (error.error != QJsonParseError::NoError || !document.isObject()) {
                return false;
            }
            record = Record::fromJson(document.object());
        }
        return m != Member::Broken;
    });
    scan.skipSpace();
    if (!walked || !scan.atEnd()) {
        return std::nullopt;
    }
    return records;
}

} // namespace hourbloom
