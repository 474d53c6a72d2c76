#pragma once

#include "core/activities/KanbanColumn.h"
#include "core/records/Activity.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <optional>

namespace hourbloom {

// Which activities a column of the sheet shows, in which order, and how a
// drag reorders them. Pure functions of the list, the column and the ranks.
namespace sheetrows {

// "activityRank": activity id to its place; a smaller place comes first.
using Ranks = QHash<qint64, qint64>;
Ranks readRanks(const QJsonObject& stored);
// The ranks a column's new order gives: positions 0, 1, 2, ...
QJsonObject writeRanks(const QList<qint64>& order);

// Whether the column lists the activity (done ones never), by its filter or
// its search text; `today` is the local day of the system clock.
bool lists(const Activity& activity, const KanbanColumn& column, QDate today);

struct Row
{
    qsizetype index; // into the activity list
    int depth;       // 0 for a root
};
// The column's rows: roots by rank, each followed by its children by rank,
// recursively; a child whose parent is not listed is not shown.
QList<Row> columnRows(const ActivitySheet& activities, const KanbanColumn& column,
                      const Ranks& ranks, QDate today);

// The tint of a date by the days from today to it.
enum class Countdown
{
    None,
    Red,        // today
    DeepOrange, // tomorrow
    Orange,     // in two days
    Yellow,     // in three days
    Blue,       // past
};
Countdown countdown(std::optional<qint64> dateMs, QDate today);

// A date typed as "MM/dd" (or "M/d"), in the year of `keepYearOf` when
// given, else of `today`; an empty text clears it. Nothing for other text.
struct TypedDate
{
    bool valid = false;
    std::optional<qint64> ms; // midnight of the day; none: cleared
};
TypedDate parseMonthDay(const QString& text, std::optional<qint64> keepYearOf, QDate today);
// A time typed as "HH:mm" on the day of `keepDayOf` (today when none).
TypedDate parseClockTime(const QString& text, std::optional<qint64> keepDayOf, QDate today);

// The column's order of ids after `dragged` moved over `target`; nothing when
// the two cannot trade places (a root with a child, children of different
// parents, the same row, or a cancelled row, which never moves).
std::optional<QList<qint64>> dragOrder(const ActivitySheet& activities, const QList<Row>& rows,
                                       qint64 dragged, qint64 target);

} // namespace sheetrows

} // namespace hourbloom
