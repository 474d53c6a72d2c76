#pragma once

#include <QJsonValue>
#include <QStringView>
#include <optional>

// The one way a number from stored JSON or typed text becomes a value the
// program computes with: NaN, infinities and anything outside the caller's
// range are refused, so no cast ever sees a number it cannot hold.
namespace hourbloom::checked {

// Every whole number up to 2^53 is exact in a double; nothing this program
// counts or times comes near it.
inline constexpr qint64 maxExact = qint64(1) << 53;

// The whole number at or below `value`, when it lies within [min, max].
std::optional<qint64> integer(double value, qint64 min = -maxExact, qint64 max = maxExact);
// The same for a JSON value; anything but a number gives nothing.
std::optional<qint64> integer(const QJsonValue& value, qint64 min = -maxExact,
                              qint64 max = maxExact);

// A finite number within [min, max].
std::optional<double> real(double value, double min, double max);
std::optional<double> real(const QJsonValue& value, double min, double max);
// A decimal number typed as text ("25", " 12.5 "), within [min, max].
std::optional<double> real(QStringView text, double min, double max);

} // namespace hourbloom::checked
