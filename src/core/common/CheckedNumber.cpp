#include "core/common/CheckedNumber.h"

#include <QLocale>
#include <cmath>

namespace hourbloom::checked {

std::optional<qint64> integer(double value, qint64 min, qint64 max)
{
    Q_ASSERT(min >= -maxExact && max <= maxExact);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double whole = std::floor(value);
    // Both bounds are exact as doubles, so the comparison decides before any cast.
    if (whole < double(min) || whole > double(max)) {
        return std::nullopt;
    }
    return qint64(whole);
}

std::optional<qint64> integer(const QJsonValue& value, qint64 min, qint64 max)
{
    return value.isDouble() ? integer(value.toDouble(), min, max) : std::nullopt;
}

std::optional<double> real(double value, double min, double max)
{
    if (!std::isfinite(value) || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> real(const QJsonValue& value, double min, double max)
{
    return value.isDouble() ? real(value.toDouble(), min, max) : std::nullopt;
}

std::optional<double> real(QStringView text, double min, double max)
{
    bool ok = false;
    // The C locale reads "1.5" the same everywhere; "inf" and "nan" are refused below.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? real(value, min, max) : std::nullopt;
}

} // namespace hourbloom::checked
