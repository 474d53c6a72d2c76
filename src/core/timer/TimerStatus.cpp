/*
 * Converts a timer status to and from a property map, and writes it as a JSON line or a line for
 * people. Reading is strict: one missing, wrongly typed or out-of-range value rejects the whole
 * map. Both directions spell out the same seven keys separately, so renaming one means changing
 * both. The two text forms leave out the elapsed time.
 */
#include "core/timer/TimerStatus.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace hourbloom {

namespace {

// A missing property arrives as an invalid QVariant, whose conversion fails, so absence and a bad
// value give the same empty result.
std::optional<qint64> whole(const QVariant& value, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok || n < low || n > high) {
        return std::nullopt;
    }
    return n;
}

// QJsonDocument takes an array or object at its top, hence the list of one: ["a"] is cut to "a",
// quotes kept.
QByteArray jsonText(const QString& text)
{
    // The document quotes and escapes; the brackets of its list go.
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

} // namespace

std::optional<TimerStatus> TimerStatus::fromProperties(const QVariantMap& properties)
{
    const auto text = [&properties](const char* name) -> std::optional<QString> {
        const QVariant value = properties.value(QString::fromLatin1(name));
        if (value.metaType().id() != QMetaType::QString) {
            return std::nullopt;
        }
        return value.toString();
    };
    // In seconds, 86400; this bound also makes the narrowing to int below lossless.
    constexpr qint64 day = 24 * 3600;
    const auto state = text("State");
    const auto phase = text("Phase");
    const auto todo = text("TodoTitle");
    const auto remaining = whole(properties.value(QStringLiteral("Remaining")), 0, day);
    const auto elapsed = whole(properties.value(QStringLiteral("Elapsed")), 0, day);
    const auto dayCount =
        whole(properties.value(QStringLiteral("DayCount")), 0, std::numeric_limits<qint64>::max());
    const auto total = whole(properties.value(QStringLiteral("AllTimeCount")), 0,
                             std::numeric_limits<qint64>::max());
    if (!state || !phase || !todo || !remaining || !elapsed || !dayCount || !total) {
        return std::nullopt;
    }
    return TimerStatus{*state, int(*remaining), int(*elapsed), *phase, *todo, *dayCount, *total};
}

QVariantMap TimerStatus::properties() const
{
    return {{QStringLiteral("State"), state},
            {QStringLiteral("Remaining"), remaining},
            {QStringLiteral("Elapsed"), elapsed},
            {QStringLiteral("Phase"), phase},
            {QStringLiteral("TodoTitle"), todo},
            {QStringLiteral("DayCount"), qlonglong(day)},
            {QStringLiteral("AllTimeCount"), qlonglong(total)}};
}

QByteArray TimerStatus::jsonLine() const
{
    return "{\"state\":" + jsonText(state) + ",\"remaining\":" + QByteArray::number(remaining) +
           ",\"phase\":" + jsonText(phase) + ",\"todo\":" + jsonText(todo) +
           ",\"day\":" + QByteArray::number(day) + ",\"total\":" + QByteArray::number(total) + '}';
}

QString TimerStatus::text() const
{
    QString line = state;
    if (state != u"idle") {
        // Minutes are not split into hours: 3725 seconds give 62:05.
        line += QStringLiteral(", %1:%2 left")
                    .arg(remaining / 60, 2, 10, QLatin1Char('0'))
                    .arg(remaining % 60, 2, 10, QLatin1Char('0'));
    }
    if (!phase.isEmpty()) {
        line += QStringLiteral(" (%1)").arg(phase);
    }
    if (!todo.isEmpty()) {
        line += QStringLiteral(": ") + todo.simplified(); // one line, whatever the title holds
    }
    // The numbers are filled into this last part alone, so a "%1" in a title stays as typed.
    return line + QStringLiteral("; %1 today, %2 in all").arg(day).arg(total);
}

} // namespace hourbloom
