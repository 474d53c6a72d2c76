/*
 * Works out which activities a sheet column shows, in what order and how deep, and reads the dates
 * typed into it. lists filters, columnRows sorts by rank and nests children under parents, and
 * dragOrder turns a drop on those rows into a new id order. writeRanks stores that order as ranks,
 * which readRanks restores for the next columnRows. A Row holds an index into the activity sheet,
 * so rows must be used with the same sheet, unchanged since they were built.
 */
#include "core/activities/SheetRows.h"

#include "core/common/CheckedNumber.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace hourbloom::sheetrows {

namespace {

QDate localDay(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

bool notCancelled(const Activity& a)
{
    return a.status.valueOr(ActivityStatus::Idle) != ActivityStatus::Cancelled;
}

bool dueToday(const Activity& a, QDate today)
{
    // An activity without a class falls into this branch too, where the has() test turns it down.
    if (a.activityClass.valueOr(ActivityClass::T) == ActivityClass::T) {
        return a.activityClass.has() && a.dueDate.has() && localDay(*a.dueDate) == today;
    }
    // An appointment without a time yet is due whenever it is looked for.
    return !a.dueRange.has() || !a.dueRange->start || localDay(*a.dueRange->start) == today;
}

qint64 rankOf(const Ranks& ranks, qint64 id)
{
    // Unranked activities sort after all ranked ones, and the stable sort keeps them in sheet
    // order among themselves.
    return ranks.value(id, std::numeric_limits<qint64>::max());
}

} // namespace

Ranks readRanks(const QJsonObject& stored)
{
    Ranks ranks;
    ranks.reserve(stored.size());
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        bool ok = false;
        const qint64 id = it.key().toLongLong(&ok);
        const std::optional<qint64> rank = checked::integer(it.value());
        // Entries whose key or value is not a whole number are skipped and the rest still load.
        if (ok && rank) {
            ranks.insert(id, *rank);
        }
    }
    return ranks;
}

QJsonObject writeRanks(const QList<qint64>& order)
{
    QJsonObject ranks;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // The rank is the position in the list: the order 42, 7 is stored as 42 with rank 0 and 7
        // with rank 1.
        ranks.insert(QString::number(order[i]), double(i));
    }
    return ranks;
}

bool lists(const Activity& a, const KanbanColumn& column, QDate today)
{
    // Done activities are dropped before the filter is looked at, so no column lists them.
    if (a.status.valueOr(ActivityStatus::Idle) == ActivityStatus::Done) {
        return false;
    }
    if (!column.filterKey) {
        const QString term = column.search.trimmed().toLower();
        // An empty search lists nothing; without this test contains() would match every title.
        return !term.isEmpty() && notCancelled(a) &&
               a.title.valueOr(QString()).toLower().contains(term);
    }
    const QString& key = *column.filterKey;
    const bool isTodo = a.activityClass.has() && *a.activityClass == ActivityClass::T;
    const bool isAppointment = a.activityClass.has() && *a.activityClass == ActivityClass::S;
    if (key == u"all") {
        return notCancelled(a);
    }
    if (key == u"today") {
        return (isTodo || isAppointment) && dueToday(a, today);
    }
    if (key == u"interrupt") {
        return a.interruption.has() && notCancelled(a);
    }
    if (key == u"todo") {
        return isTodo && notCancelled(a);
    }
    if (key == u"schedule") {
        return isAppointment && notCancelled(a);
    }
    if (key == u"cancelled") {
        return !notCancelled(a);
    }
    return false;
}

QList<Row> columnRows(const ActivitySheet& activities, const KanbanColumn& column,
                      const Ranks& ranks, QDate today)
{
    QList<qsizetype> roots;
    QHash<qint64, QList<qsizetype>> children;
    QSet<qint64> listed;
    for (qsizetype i = 0; i < activities.size(); ++i) {
        const Activity& a = activities[i];
        if (!lists(a, column, today)) {
            continue;
        }
        listed.insert(a.id.valueOr(0));
        if (a.parentId.has()) {
            // A child is reached only through its parent, so it does not show in a column that
            // leaves the parent out.
            children[*a.parentId].append(i);
        } else {
            roots.append(i);
        }
    }
    const auto byRank = [&](QList<qsizetype>& group) {
        std::stable_sort(group.begin(), group.end(), [&](qsizetype l, qsizetype r) {
            return rankOf(ranks, activities[l].id.valueOr(0)) <
                   rankOf(ranks, activities[r].id.valueOr(0));
        });
    };
    byRank(roots);
    for (auto it = children.begin(); it != children.end(); ++it) {
        // Ranks are compared only within one group of siblings, never between a child and a row of
        // another group.
        byRank(it.value());
    }

    QList<Row> rows;
    rows.reserve(listed.size());
    QSet<qint64> placed; // a parent loop in the data shows each row once
    // Depth-first without recursion: a long chain of children cannot exhaust the stack.
    QList<Row> pending;
    // Pushed in reverse because rows are taken from the end. With roots A and B and a child C of
    // A, the rows come out as A, C, B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        pending.append({*it, 0});
    }
    while (!pending.isEmpty()) {
        const Row row = pending.takeLast();
        const qint64 id = activities[row.index].id.valueOr(0);
        if (placed.contains(id)) {
            continue;
        }
        placed.insert(id);
        rows.append(row);
        const QList<qsizetype> below = children.value(id);
        for (auto it = below.rbegin(); it != below.rend(); ++it) {
            pending.append({*it, row.depth + 1});
        }
    }
    return rows;
}

Countdown countdown(std::optional<qint64> dateMs, QDate today)
{
    if (!dateMs) {
        return Countdown::None;
    }
    // Counts calendar days in local time, not spans of 24 hours: at 23:00 a date at 01:00 the next
    // morning is one day away and gives DeepOrange. Past days give Blue, and four or more days
    // ahead give None.
    const qint64 days = today.daysTo(localDay(*dateMs));
    switch (days) {
    case 0:
        return Countdown::Red;
    case 1:
        return Countdown::DeepOrange;
    case 2:
        return Countdown::Orange;
    case 3:
        return Countdown::Yellow;
    default:
        return days < 0 ? Countdown::Blue : Countdown::None;
    }
}

namespace {

// Two whole numbers around `separator`, each of one or two digits.
std::optional<std::pair<int, int>> twoNumbers(const QString& text, QChar separator)
{
    const QStringList parts = text.trimmed().split(separator);
    if (parts.size() != 2) {
        return std::nullopt;
    }
    std::optional<int> numbers[2];
    for (int i = 0; i < 2; ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty() || part.size() > 2) {
            return std::nullopt;
        }
        const std::optional<double> value = checked::real(QStringView(part), 0, 99);
        // A fraction such as .5 fits the length limit, so whole numbers are checked for
        // separately.
        if (!value || *value != std::floor(*value)) {
            return std::nullopt;
        }
        numbers[i] = int(*value);
    }
    return std::pair{*numbers[0], *numbers[1]};
}

} // namespace

TypedDate parseMonthDay(const QString& text, std::optional<qint64> keepYearOf, QDate today)
{
    if (text.trimmed().isEmpty()) {
        // Blank text is a valid answer meaning no date, unlike the empty result for text that
        // cannot be read.
        return {true, std::nullopt};
    }
    const auto numbers = twoNumbers(text, u'/');
    if (!numbers) {
        return {};
    }
    // The year comes from the date being edited, so 2/29 is accepted for a date in 2024 and
    // refused for one in 2023.
    const int year = keepYearOf ? localDay(*keepYearOf).year() : today.year();
    const QDate date(year, numbers->first, numbers->second);
    if (!date.isValid()) {
        return {};
    }
    // The first moment of the day is used because midnight does not exist on some days when the
    // clocks change.
    return {true, date.startOfDay().toMSecsSinceEpoch()};
}

TypedDate parseClockTime(const QString& text, std::optional<qint64> keepDayOf, QDate today)
{
    if (text.trimmed().isEmpty()) {
        return {true, std::nullopt};
    }
    const auto numbers = twoNumbers(text, u':');
    if (!numbers) {
        return {};
    }
    // Out-of-range hours and minutes make an invalid time, so 24:00 is refused while 9:5 reads as
    // 09:05.
    const QTime time(numbers->first, numbers->second);
    if (!time.isValid()) {
        return {};
    }
    const QDate day = keepDayOf ? localDay(*keepDayOf) : today;
    return {true, QDateTime(day, time).toMSecsSinceEpoch()};
}

std::optional<QList<qint64>> dragOrder(const ActivitySheet& activities, const QList<Row>& rows,
                                       qint64 dragged, qint64 target)
{
    QList<qint64> order;
    order.reserve(rows.size());
    qsizetype from = -1;
    qsizetype to = -1;
    for (const Row& row : rows) {
        const qint64 id = activities[row.index].id.valueOr(0);
        if (id == dragged) {
            from = order.size();
        }
        if (id == target) {
            to = order.size();
        }
        order.append(id);
    }
    // Both rows must be shown in this column, and dropping a row on itself changes nothing.
    if (from < 0 || to < 0 || from == to) {
        return std::nullopt;
    }
    const Activity& moving = activities[rows[from].index];
    const Activity& over = activities[rows[to].index];
    if (moving.status.valueOr(ActivityStatus::Idle) == ActivityStatus::Cancelled) {
        return std::nullopt;
    }
    // A drag only reorders: roots move among roots and children among children of the same parent,
    // so no drop changes a parent.
    const bool bothRoots = !moving.parentId.has() && !over.parentId.has();
    const bool siblings =
        moving.parentId.has() && over.parentId.has() && *moving.parentId == *over.parentId;
    if (!bothRoots && !siblings) {
        return std::nullopt;
    }
    // Taken before anything is removed: a row dragged down lands after the target, one dragged up
    // lands before it.
    const bool wasAbove = from < to;

    if (siblings) {
        // The sibling block keeps its places in the column; only its order changes.
        QList<qsizetype> places;
        QList<qint64> block;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Activity& a = activities[rows[i].index];
            if (a.parentId.has() && *a.parentId == *moving.parentId) {
                places.append(i);
                block.append(order[i]);
            }
        }
        block.removeOne(dragged);
        const qsizetype at = block.indexOf(target);
        block.insert(wasAbove ? at + 1 : at, dragged);
        for (qsizetype i = 0; i < places.size(); ++i) {
            // With rows P, a, x, b, c, where a, b, c are children of P and x is a child of a,
            // dragging a onto c turns the block into b, c, a and the order into P, b, x, c, a. x
            // stays behind here, but columnRows puts it under a again.
            order[places[i]] = block[i];
        }
        return order;
    }

    // A root moves with everything below it: the rows after it that are deeper.
    qsizetype end = from + 1;
    // Stops at the next root, so the target, itself a root, is never part of the block and indexOf
    // still finds it after the removal.
    while (end < rows.size() && rows[end].depth > rows[from].depth) {
        ++end;
    }
    const QList<qint64> block = order.mid(from, end - from);
    order.remove(from, end - from);
    qsizetype at = order.indexOf(target);
    // Dragging A with its child a1 down onto B, which has a child b1, gives B, A, a1, b1.
    // columnRows shows b1 under B again, since its rank counts only among its siblings.
    if (wasAbove) {
        ++at;
    }
    for (qsizetype i = 0; i < block.size(); ++i) {
        order.insert(at + i, block[i]);
    }
    return order;
}

} // namespace hourbloom::sheetrows
