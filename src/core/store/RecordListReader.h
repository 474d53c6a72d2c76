#pragma once

#include "ScannedValue.h"
#include "Utf8JsonScanner.h"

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

    // A text, number, true, false or null, as JSON.
    const auto scalar = [&scan](QJsonValue* value) {
        switch (scan.peek()) {
        case '"': {
            QByteArrayView body;
            bool plain = false;
            if (!scan.scanString(&body, &plain)) {
                return Member::Broken;
            }
            *value = QString::fromUtf8(body);
            return plain ? Member::Read : Member::Other;
        }
        case 't':
            *value = true;
            return scan.scanLiteral("true") ? Member::Read : Member::Broken;
        case 'f':
            *value = false;
            return scan.scanLiteral("false") ? Member::Read : Member::Broken;
        case 'n':
            *value = QJsonValue(QJsonValue::Null);
            return scan.scanLiteral("null") ? Member::Read : Member::Broken;
        case '[':
        case '{':
            return Member::Other;
        default: {
            double number = 0;
            bool simple = false;
            if (!scan.scanNumber(&number, &simple)) {
                return Member::Broken;
            }
            *value = number;
            return simple ? Member::Read : Member::Other;
        }
        }
    };

    // A member's value: a scalar, or a list of scalars.
    const auto memberValue = [&](ScannedValue* value) {
        switch (scan.peek()) {
        case '"': {
            QByteArrayView body;
            bool plain = false;
            if (!scan.scanString(&body, &plain)) {
                return Member::Broken;
            }
            if (!plain) {
                return Member::Other;
            }
            value->kind = Kind::Text;
            value->text = QString::fromUtf8(body);
            return Member::Read;
        }
        case '[':
            break;
        case '{':
            return Member::Other;
        default: {
            QJsonValue json;
            const Member m = scalar(&json);
            if (m == Member::Read) {
                value->kind = json.isNull()   ? Kind::Null
                              : json.isBool() ? Kind::Bool
                                              : Kind::Number;
                value->boolean = json.toBool();
                value->number = json.toDouble();
            }
            return m;
        }
        }
        scan.consume('[');
        value->kind = Kind::Numbers;
        scan.skipSpace();
        if (scan.consume(']')) {
            return Member::Read;
        }
        do {
            scan.skipSpace();
            QJsonValue entry;
            if (const Member m = scalar(&entry); m != Member::Read) {
                return m;
            }
            if (value->kind == Kind::Numbers && entry.isDouble()) {
                value->numbers.append(qint64(entry.toDouble()));
            } else {
                if (value->kind == Kind::Numbers) {
                    // Not all numbers after all: the list as JSON.
                    for (qint64 n : std::as_const(value->numbers)) {
                        value->list.append(double(n));
                    }
                    value->kind = Kind::Json;
                }
                value->list.append(entry);
            }
            scan.skipSpace();
        } while (scan.consume(','));
        return scan.consume(']') ? Member::Read : Member::Broken;
    };

    // One object at the scanner; `record` is valid when the result is Read.
    const auto object = [&](Record* record) {
        scan.consume('{');
        QVarLengthArray<QByteArrayView, 16> seen;
        bool other = false;
        scan.skipSpace();
        if (scan.consume('}')) {
            return Member::Read;
        }
        do {
            scan.skipSpace();
            QByteArrayView key;
            bool plainKey = false;
            if (!scan.scanString(&key, &plainKey)) {
                return Member::Broken;
            }
            scan.skipSpace();
            if (!scan.consume(':')) {
                return Member::Broken;
            }
            scan.skipSpace();
            const qsizetype valueStart = scan.position();
            if (!other) {
                ScannedValue value;
                const Member m = memberValue(&value);
                if (m == Member::Broken) {
                    return m;
                }
                // A repeated or unknown member, or an unusual value: the general
                // parser reads the whole record.
                other = m == Member::Other || !plainKey ||
                        std::find(seen.cbegin(), seen.cend(), key) != seen.cend() ||
                        !record->readMember(key, value);
                seen.append(key);
                if (other) {
                    scan.setPosition(valueStart);
                }
            }
            if (other && !scan.skipValue()) {
                return Member::Broken;
            }
            scan.skipSpace();
        } while (scan.consume(','));
        if (!scan.consume('}')) {
            return Member::Broken;
        }
        return other ? Member::Other : Member::Read;
    };

    QList<Record> records;
    scan.skipSpace();
    if (!scan.consume('[')) {
        return std::nullopt;
    }
    scan.skipSpace();
    if (!scan.consume(']')) {
        do {
            scan.skipSpace();
            if (scan.peek() != '{') {
                return std::nullopt; // entries that are not records: the general way
            }
            const qsizetype start = scan.position();
            Record& record = records.emplaceBack();
            const Member m = object(&record);
            if (m == Member::Broken) {
                return std::nullopt;
            }
            if (m == Member::Other) {
                QJsonParseError error;
                const QJsonDocument document = QJsonDocument::fromJson(
                    scan.slice(start, scan.position()).toByteArray(), &error);
                if (error.error != QJsonParseError::NoError || !document.isObject()) {
                    return std::nullopt;
                }
                record = Record::fromJson(document.object());
            }
            scan.skipSpace();
        } while (scan.consume(','));
        if (!scan.consume(']')) {
            return std::nullopt;
        }
    }
    scan.skipSpace();
    if (!scan.atEnd()) {
        return std::nullopt;
    }
    return records;
}

} // namespace hourbloom
