#pragma once

#include "core/records/Activity.h"
#include "core/records/Todo.h"
#include "core/today/TrackedTask.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <array>
#include <optional>

namespace hourbloom::review {

// How the review groups days.
enum class Period
{
    Day,
    Week, // Monday to Sunday
    Month,
};

// What the plans and records of some days add up to. Pomodoros are counted as
// the sums count them: a 🍒 is half.
struct Figures
{
    int todosPlanned = 0; // every todo of the days but those withdrawn to the sheet
    int todosDone = 0;
    double firstEstimate = 0;
    double reestimates = 0; // second and third estimates together
    double real = 0;
    int estimatedTodos = 0;   // with a first estimate
    int reestimatedTodos = 0; // that needed a second or third
    // Accuracy is read on finished todos only: an open one is not over yet.
    double doneFirstEstimate = 0;
    double doneReal = 0;
    int internalInterruptions = 0;
    int externalInterruptions = 0;
    double energySum = 0;
    int energyCount = 0;
    double rewardSum = 0;
    int rewardCount = 0;
    double realTomatoes = 0;
    double realGrapes = 0;
    double realCherries = 0;

    // Real pomodoros for each first-estimate one, on finished todos.
    std::optional<double> accuracy() const;
    // The share of estimated todos that needed another estimate, 0 to 1.
    std::optional<double> reestimatedShare() const;
    std::optional<double> interruptionsPerPomodoro() const;
    std::optional<double> averageEnergy() const;
    std::optional<double> averageReward() const;

    void add(const Figures& other);
};

struct PeriodRow
{
    QDate start; // the first day of the period
    Figures figures;
};

struct TagRow
{
    qint64 tagId = 0; // 0 for todos whose activity has no tag
    Figures figures;
};

struct HourRow
{
    int hour = 0;
    Figures figures; // only the energy and reward members are set
};

// The longest range looked at; a longer one is cut to its last days.
inline constexpr int maxDays = 3660;

// The first day of the period that holds `date`.
QDate periodStart(QDate date, Period period);

// One row for every period from `from` to `to` (inclusive), empty ones too, so
// a chart over time has no gaps. Days are local calendar days, so a day of a
// daylight-saving change is still one day.
QList<PeriodRow> overTime(const TodoList& todos, const QList<TrackedTask>& tasks, QDate from,
                          QDate to, Period period);

// The range's todos by the tags of their activities; a todo with two tags
// counts under both. Sorted by tag id.
QList<TagRow> byTag(const TodoList& todos, const ActivitySheet& sheet, QDate from, QDate to);

// Energy and reward by the hour of the day they were recorded, 24 rows.
QList<HourRow> byHour(const QList<TrackedTask>& tasks, QDate from, QDate to);

// A table as CSV (RFC 4180: CRLF line ends, fields quoted where needed), in
// UTF-8 with a byte-order mark so spreadsheets read the Chinese.
QByteArray csv(const QStringList& header, const QList<QStringList>& rows);

} // namespace hourbloom::review
