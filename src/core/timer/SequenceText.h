#pragma once

#include <QList>
#include <QString>

namespace hourbloom {

// A run of work periods and breaks written as one line ("🍅+05+🍅+15").
namespace sequence {

struct Step
{
    bool work = true;
    int minutes = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

struct Parsed
{
    QList<Step> steps;
    QString error; // a format error as shown to the user; empty when read
};

// Text the panel starts with and returns to.
inline const QString initialText = QStringLiteral(">>>>🍅+05+🍅+05+🍅+05+🍅+15");
inline const QString finishedText = QStringLiteral(">>>>🍅+05");
// A sequence this long is more than any day holds: refused rather than run.
inline constexpr qsizetype maxSteps = 200;

// Work steps last `workDurationText` read as a whole number of minutes (its
// leading digits); breaks are 2, 5, 15 or 30 minutes.
Parsed parse(const QString& text, const QString& workDurationText);
// The insert button: "🍅+05" more.
QString withAnotherPomodoro(const QString& text);

} // namespace sequence

} // namespace hourbloom
