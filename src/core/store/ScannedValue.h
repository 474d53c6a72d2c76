#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

namespace hourbloom {

// A member's value as the list reader found it: the kinds records mostly hold
// without a JSON value around them, anything else as JSON.
struct ScannedValue
{
    enum class Kind
    {
        Null,
        Bool,
        Number,  // a whole number a double holds exactly
        Text,    // without escapes
        Numbers, // a list of such numbers
        Json,    // a list of other scalars
    };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    QString text;
    QList<qint64> numbers;
    QJsonArray list;

    QJsonValue toJson() const
    {
        switch (kind) {
        case Kind::Null:
            return QJsonValue(QJsonValue::Null);
        case Kind::Bool:
            return boolean;
        case Kind::Number:
            return number;
        case Kind::Text:
            return text;
        case Kind::Numbers: {
            QJsonArray array;
            for (qint64 n : numbers) {
                array.append(double(n));
            }
            return array;
        }
        case Kind::Json:
            return list;
        }
        return {};
    }
};

} // namespace hourbloom
