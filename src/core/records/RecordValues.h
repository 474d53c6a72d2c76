#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace hourbloom {

enum class ActivityClass
{
    T, // to-do
    S, // appointment
};

enum class PomoType
{
    Tomato, // "🍅"
    Grape,  // "🍇"
    Cherry, // "🍒"
};

enum class ActivityStatus
{
    Idle,      // ""
    Ongoing,   // "ongoing"
    Delayed,   // "delayed"
    Suspended, // "suspended"
    Cancelled, // "cancelled"
    Done,      // "done"
};

enum class InterruptionClass
{
    I, // internal
    E, // external
};

// An appointment's time: a start (or none yet) and its minutes as typed.
struct DueRange
{
    std::optional<qint64> start;
    QString duration;

    friend bool operator==(const DueRange&, const DueRange&) = default;
};

// The leading decimal integer of a text ("3 pomodoros" gives 3), as an estimate
// or a stored count is read; nothing when the text does not begin with one.
std::optional<qint64> leadingInteger(const QString& text);

// Pomodoro counts drive the day plan's work, so they are bounded: a group of
// more than 99 pomodoros, or a todo of more groups than anyone re-estimates,
// is read as not set (and kept as stored).
inline constexpr qint64 maxPomoGroup = 99;
inline constexpr qsizetype maxPomoGroups = 10;
// The estimate a typed text stands for; nothing beyond the bound.
std::optional<qint64> estimateFromText(const QString& text);
bool arePomoCounts(const QList<qint64>& counts);

// Conversions between stored JSON values and the record values; the readers
// give nothing for a value of the wrong kind.
namespace recordjson {

std::optional<qint64> readNumber(const QJsonValue& value);
std::optional<QString> readText(const QJsonValue& value);
std::optional<bool> readBool(const QJsonValue& value);
std::optional<QList<qint64>> readNumbers(const QJsonValue& value);
// Reads estimate and real pomodoro groups within their bounds; the fast list
// reader asks `accepts` of the numbers it found itself.
struct PomoCountsReader
{
    std::optional<QList<qint64>> operator()(const QJsonValue& value) const;
    bool accepts(const QList<qint64>& counts) const;
};
inline constexpr PomoCountsReader readPomoCounts{};
std::optional<DueRange> readDueRange(const QJsonValue& value);
std::optional<ActivityClass> readClass(const QJsonValue& value);
std::optional<PomoType> readPomoType(const QJsonValue& value);
std::optional<ActivityStatus> readStatus(const QJsonValue& value);
std::optional<InterruptionClass> readInterruption(const QJsonValue& value);
// The same from a text already in hand.
std::optional<ActivityClass> classFromText(QStringView text);
std::optional<PomoType> pomoTypeFromText(QStringView text);
std::optional<ActivityStatus> statusFromText(QStringView text);
std::optional<InterruptionClass> interruptionFromText(QStringView text);

QJsonValue number(qint64 value);
QJsonValue numbers(const QList<qint64>& values);
QJsonValue dueRange(const DueRange& range);
QString classText(ActivityClass value);
QString pomoTypeText(PomoType value);
QString statusText(ActivityStatus value);
QString interruptionText(InterruptionClass value);

} // namespace recordjson
} // namespace hourbloom
