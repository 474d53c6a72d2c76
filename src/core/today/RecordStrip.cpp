/*
 * Turns a task record's energy, reward and interruption series into one list of display tiles
 * ordered by id. The three series are walked one after another, each tile gets its colour and
 * clock time from plain values, and a stable sort merges them at the end. Nothing is kept between
 * calls.
 */
#include "core/today/RecordStrip.h"

#include "core/common/CheckedNumber.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace hourbloom::recordstrip {

namespace {

// Clamping first gives values outside 1 to 10 an end colour: 4 becomes 3/9, while 0 becomes 0 and
// 12 becomes 1.
double fraction(qint64 value)
{
    return double(std::clamp<qint64>(value, 1, 10) - 1) / 9.0;
}

// Rounds to the nearest step instead of cutting off. For energy 4, red is 255 - 85 = 170 and green
// is 85.
int channel(double from, double to, double x)
{
    return int(std::lround(from + (to - from) * x));
}

// Whole-number colours of the strip's interruption tiles.
constexpr Rgba internalGrey{0x66, 0x66, 0x66, 1.0};
constexpr Rgba externalGrey{0x99, 0x99, 0x99, 1.0};

} // namespace

Rgba energyColor(qint64 value)
{
    const double x = fraction(value);
    return {channel(255, 0, x), channel(0, 255, x), 0, 1.0};
}

Rgba rewardColor(qint64 value)
{
    const double x = fraction(value);
    return {channel(173, 0, x), channel(216, 0, x), channel(230, 139, x), 1.0};
}

QString clockTime(std::optional<qint64> id)
{
    // Ids are moments; one beyond any calendar shows as no time.
    if (!id || !checked::integer(double(*id), -checked::maxExact, checked::maxExact)) {
        return QStringLiteral("--:--");
    }
    // This yields local time, so the same id can show another hour in another time zone.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(*id);
    return when.isValid() ? when.toString(QStringLiteral("HH:mm")) : QStringLiteral("--:--");
}

QList<StripTile> tiles(const TrackedTask& task)
{
    QList<StripTile> all;
    for (const RatingRecord& r : task.energyRecords.valueOr({})) {
        // A rating without a value counts as 1 for both the number and the colour.
        const qint64 value = r.value.valueOr(1);
        all.append({r.id.optional(), QStringLiteral("🔋"), QString::number(value),
                    energyColor(value), clockTime(r.id.optional()),
                    r.description.valueOr(QString())});
    }
    for (const RatingRecord& r : task.rewardRecords.valueOr({})) {
        const qint64 value = r.value.valueOr(1);
        all.append({r.id.optional(), QStringLiteral("😜"), QString::number(value),
                    rewardColor(value), clockTime(r.id.optional()),
                    r.description.valueOr(QString())});
    }
    for (const InterruptionRecord& r : task.interruptionRecords.valueOr({})) {
        const bool internal =
            r.interruptionClass.valueOr(InterruptionClass::I) == InterruptionClass::I;
        QString value = internal ? QStringLiteral("I") : QStringLiteral("E");
        if (r.activityType.has()) {
            value += u'A';
        }
        all.append({r.id.optional(), internal ? QStringLiteral("🌚") : QStringLiteral("🌝"), value,
                    internal ? internalGrey : externalGrey, clockTime(r.id.optional()),
                    r.description.valueOr(QString())});
    }
    // Tiles without an id sort as 0. Equal ids keep the order of appending: energy, reward,
    // interruption.
    std::stable_sort(all.begin(), all.end(), [](const StripTile& l, const StripTile& r) {
        return l.id.value_or(0) < r.id.value_or(0);
    });
    return all;
}

} // namespace hourbloom::recordstrip
