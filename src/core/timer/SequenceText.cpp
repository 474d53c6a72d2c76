/*
 * Reads a typed line of work periods and breaks into steps. The text is cut at each plus sign; a
 * piece with a tomato becomes work of the given length, and another piece must be one of the
 * allowed breaks. The result holds either steps or an error, and neither when the text has no
 * tomato or digit.
 */
#include "core/timer/SequenceText.h"

#include <QStringList>

namespace hourbloom {

namespace sequence {

namespace {

const QString tomato = QStringLiteral("🍅");
const QStringList allowedBreaks{QStringLiteral("02"), QStringLiteral("05"), QStringLiteral("15"),
                                QStringLiteral("30")};

// The leading decimal digits of a text as a whole number; 0 without any.
int leadingNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text.trimmed()) {
        // isDigit also accepts digits of other scripts, which the subtraction below would misread.
        if (!c.isDigit() || c.unicode() > u'9') {
            break;
        }
        // Tested before multiplying, so value stays at or below 1,000,009 and cannot overflow an
        // int.
        if (value > 100'000) {
            break; // longer than any day: not a length
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

Parsed parse(const QString& text, const QString& workDurationText)
{
    // Everything before the first 🍅 or digit is ignored.
    qsizetype from = text.indexOf(tomato);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
            from = from < 0 ? i : std::min(from, i);
            break;
        }
    }
    Parsed parsed;
    if (from < 0) {
        return parsed;
    }
    const int workMinutes = leadingNumber(workDurationText);
    const QStringList items = text.mid(from).split(u'+');
    if (items.size() > maxSteps) {
        parsed.error =
            QStringLiteral("A sequence of %1 steps is longer than any day.").arg(items.size());
        return parsed;
    }
    for (const QString& raw : items) {
        const QString item = raw.trimmed();
        // Other characters around the tomato are ignored, so "🍅25" still lasts workMinutes.
        if (item.contains(tomato)) {
            parsed.steps.append({true, workMinutes});
            continue;
        }
        // "5" becomes "05" and passes; an empty piece, as after a trailing plus, becomes "00" and
        // is refused.
        const QString padded = item.rightJustified(2, u'0');
        if (!allowedBreaks.contains(padded)) {
            // Drops the steps read so far, so an error never comes with half a sequence.
            parsed.steps.clear();
            parsed.error = QStringLiteral("Invalid break time: ") + item +
                           QStringLiteral(". Allowed break times: ") +
                           allowedBreaks.join(QStringLiteral(", "));
            return parsed;
        }
        parsed.steps.append({false, padded.toInt()});
    }
    return parsed;
}

QString withAnotherPomodoro(const QString& text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("🍅+05") : text + QStringLiteral("+🍅+05");
}

} // namespace sequence

} // namespace hourbloom
