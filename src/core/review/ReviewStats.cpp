/*
 * Sums up to-dos, ratings and interruptions as Figures, grouped by period, tag or hour, and writes
 * rows of text as CSV. overTime and byTag send the to-dos that `counted` accepts through addTodo.
 * overTime and byHour use forEachRecord, which finds the records in range and hands over a change
 * for the caller to apply to the row it picks. Figures keep sums and counts apart and work out
 * ratios on request, so adding two of them does not distort an average.
 */
#include "core/review/ReviewStats.h"

#include "core/common/LocalTimes.h"
#include "core/records/PomoSums.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <algorithm>

namespace hourbloom::review {

namespace {

// Gives nothing rather than 0 when there is nothing to divide by, so "no data" stays distinct from
// a true zero.
std::optional<double> ratio(double top, double bottom)
{
    return bottom > 0 ? std::optional<double>(top / bottom) : std::nullopt;
}

// Two cherries count as one pomodoro: an estimate of 3 adds 1.5.
double halvedIfCherry(const Todo& todo, double count)
{
    return todo.effectivePomoType() == PomoType::Cherry ? count / 2 : count;
}

// The first group is the original estimate and later groups are re-estimates. A done tomato to-do
// with groups {4, 2} and a real sum of 5 adds 4 to the first estimates, 2 to the re-estimates, and
// the pair 4 and 5 to the sums behind accuracy.
void addTodo(Figures& f, const Todo& todo)
{
    ++f.todosPlanned;
    const bool done = todo.status.optional() == ActivityStatus::Done;
    f.todosDone += done ? 1 : 0;
    const QList<qint64> groups = todo.estPomo.valueOr({});
    const double first = groups.isEmpty() ? 0 : halvedIfCherry(todo, double(groups.first()));
    double later = 0;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        later += halvedIfCherry(todo, double(groups[i]));
    }
    const double real = realSum(todo);
    f.firstEstimate += first;
    f.reestimates += later;
    f.real += real;
    // Without a first estimate there is nothing to compare with, so such a to-do adds to the plain
    // totals but stays out of accuracy and the re-estimated share.
    if (first > 0) {
        ++f.estimatedTodos;
        f.reestimatedTodos += groups.size() > 1 ? 1 : 0;
        if (done) {
            f.doneFirstEstimate += first;
            f.doneReal += real;
        }
    }
    switch (todo.effectivePomoType()) {
    case PomoType::Tomato:
        f.realTomatoes += real;
        break;
    case PomoType::Grape:
        f.realGrapes += real;
        break;
    case PomoType::Cherry:
        f.realCherries += real;
        break;
    }
}

bool counted(const Todo& todo)
{
    // Withdrawn to the sheet: no longer part of that day's plan.
    return todo.id.has() && todo.status.optional() != ActivityStatus::Suspended;
}

// The range, cut to its last `maxDays` days and put in order.
std::pair<QDate, QDate> bounded(QDate from, QDate to)
{
    if (to < from) {
        std::swap(from, to);
    }
    // Both ends belong to the range, hence the -1: with a limit of 10, 1 to 30 June becomes 21 to
    // 30 June.
    if (from.daysTo(to) >= maxDays) {
        from = to.addDays(-(maxDays - 1));
    }
    return {from, to};
}

// Expects a start made by periodStart. From the first of a month, a month further is again a
// first; from the 31st it could land on a shorter month's last day.
QDate nextStart(QDate start, Period period)
{
    switch (period) {
    case Period::Day:
        return start.addDays(1);
    case Period::Week:
        return start.addDays(7);
    case Period::Month:
        return start.addMonths(1);
    }
    return start.addDays(1);
}

// Each rating and interruption noted from `from` to `to`, with its moment and day.
template <typename Add>
void forEachRecord(const QList<TrackedTask>& tasks, QDate from, QDate to, const LocalTimes& local,
                   Add add)
{
    const auto ratings = [&](const RecordField<QList<RatingRecord>>& records, double Figures::*sum,
                             int Figures::*count) {
        for (const RatingRecord& r : records.valueOr({})) {
            if (r.id.has() && r.value.has()) {
                if (const QDate day = local.date(*r.id); day >= from && day <= to) {
                    // The change refers to locals of this loop, so `add` must apply it at once and
                    // not keep it.
                    add(*r.id, day, [&](Figures& f) {
                        f.*sum += double(*r.value);
                        ++(f.*count);
                    });
                }
            }
        }
    };
    for (const TrackedTask& task : tasks) {
        ratings(task.energyRecords, &Figures::energySum, &Figures::energyCount);
        ratings(task.rewardRecords, &Figures::rewardSum, &Figures::rewardCount);
        for (const InterruptionRecord& r : task.interruptionRecords.valueOr({})) {
            if (r.id.has() && r.interruptionClass.has()) {
                if (const QDate day = local.date(*r.id); day >= from && day <= to) {
                    const bool internal = *r.interruptionClass == InterruptionClass::I;
                    add(*r.id, day, [&](Figures& f) {
                        (internal ? f.internalInterruptions : f.externalInterruptions) += 1;
                    });
                }
            }
        }
    }
}

QString quoted(const QString& field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r')) {
        return field;
    }
    // Inner quotes are doubled before the outer ones go on: a "b" becomes "a ""b""".
    QString escaped = field;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

} // namespace

std::optional<double> Figures::accuracy() const
{
    // Above 1 means the work took longer than first estimated: 6 real over 4 estimated gives 1.5.
    return ratio(doneReal, doneFirstEstimate);
}

std::optional<double> Figures::reestimatedShare() const
{
    return ratio(reestimatedTodos, estimatedTodos);
}

std::optional<double> Figures::interruptionsPerPomodoro() const
{
    return ratio(internalInterruptions + externalInterruptions, real);
}

std::optional<double> Figures::averageEnergy() const
{
    return ratio(energySum, energyCount);
}

std::optional<double> Figures::averageReward() const
{
    return ratio(rewardSum, rewardCount);
}

// A new sum or count needs a line here too, or combined figures leave it out.
void Figures::add(const Figures& o)
{
    todosPlanned += o.todosPlanned;
    todosDone += o.todosDone;
    firstEstimate += o.firstEstimate;
    reestimates += o.reestimates;
    real += o.real;
    estimatedTodos += o.estimatedTodos;
    reestimatedTodos += o.reestimatedTodos;
    doneFirstEstimate += o.doneFirstEstimate;
    doneReal += o.doneReal;
    internalInterruptions += o.internalInterruptions;
    externalInterruptions += o.externalInterruptions;
    energySum += o.energySum;
    energyCount += o.energyCount;
    rewardSum += o.rewardSum;
    rewardCount += o.rewardCount;
    realTomatoes += o.realTomatoes;
    realGrapes += o.realGrapes;
    realCherries += o.realCherries;
}

QDate periodStart(QDate date, Period period)
{
    switch (period) {
    case Period::Day:
        return date;
    case Period::Week:
        // Qt counts Monday as 1 and Sunday as 7, so a Wednesday goes back two days and a Sunday
        // six, both to Monday.
        return date.addDays(1 - date.dayOfWeek());
    case Period::Month:
        return QDate(date.year(), date.month(), 1);
    }
    return date;
}

QList<PeriodRow> overTime(const TodoList& todos, const QList<TrackedTask>& tasks, QDate from,
                          QDate to, Period period)
{
    if (!from.isValid() || !to.isValid()) {
        return {};
    }
    std::tie(from, to) = bounded(from, to);
    QList<PeriodRow> rows;
    QHash<QDate, qsizetype> rowOf;
    // Periods in which nothing happened get a row as well. The first row may start before `from`:
    // a range from Wednesday has a week row dated Monday, yet Monday's and Tuesday's records stay
    // out.
    for (QDate start = periodStart(from, period); start <= to; start = nextStart(start, period)) {
        rowOf.insert(start, rows.size());
        rows.append(PeriodRow{start, {}});
    }
    const auto rowFor = [&](QDate day) -> Figures& {
        // A day outside the range could miss in the hash, which then gives 0 and so the first row.
        // Callers therefore check the range first.
        return rows[rowOf.value(periodStart(day, period))].figures;
    };
    const LocalTimes local;
    for (const Todo& todo : todos) {
        if (!counted(todo)) {
            continue;
        }
        const QDate day = local.date(*todo.id);
        if (day >= from && day <= to) {
            addTodo(rowFor(day), todo);
        }
    }
    forEachRecord(tasks, from, to, local,
                  [&](qint64, QDate day, const auto& change) { change(rowFor(day)); });
    return rows;
}

QList<TagRow> byTag(const TodoList& todos, const ActivitySheet& sheet, QDate from, QDate to)
{
    if (!from.isValid() || !to.isValid()) {
        return {};
    }
    std::tie(from, to) = bounded(from, to);
    QHash<qint64, QList<qint64>> tagsOf;
    for (const Activity& activity : sheet) {
        if (activity.id.has()) {
            tagsOf.insert(*activity.id, activity.tagIds.valueOr({}));
        }
    }
    QMap<qint64, Figures> byId;
    const LocalTimes local;
    for (const Todo& todo : todos) {
        if (!counted(todo)) {
            continue;
        }
        const QDate day = local.date(*todo.id);
        if (day < from || day > to) {
            continue;
        }
        QList<qint64> tags = tagsOf.value(todo.activityId.valueOr(0));
        // `unique` drops only neighbouring equals, so the sort must come first: {5, 3, 5} becomes
        // {3, 5}, and the to-do counts once under tag 5.
        std::sort(tags.begin(), tags.end());
        tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
        if (tags.isEmpty()) {
            // Tag 0 gathers the to-dos whose activity has no tags or is not in the sheet.
            tags.append(0);
        }
        for (const qint64 tag : std::as_const(tags)) {
            // A to-do with several tags counts in full under each, so the rows can add up to more
            // than the total.
            addTodo(byId[tag], todo);
        }
    }
    QList<TagRow> rows;
    // The map is walked in key order, so rows come out by ascending tag id.
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        rows.append(TagRow{it.key(), it.value()});
    }
    return rows;
}

QList<HourRow> byHour(const QList<TrackedTask>& tasks, QDate from, QDate to)
{
    // All 24 rows are made before the dates are checked, so an invalid range still gives a full,
    // empty day, and the hour can serve as the row's index below.
    QList<HourRow> rows;
    for (int hour = 0; hour < 24; ++hour) {
        rows.append(HourRow{hour, {}});
    }
    if (!from.isValid() || !to.isValid()) {
        return rows;
    }
    std::tie(from, to) = bounded(from, to);
    const LocalTimes local;
    forEachRecord(tasks, from, to, local, [&](qint64 at, QDate, const auto& change) {
        change(rows[local.hour(at)].figures);
    });
    return rows;
}

QByteArray csv(const QStringList& header, const QList<QStringList>& rows)
{
    QString text;
    const auto line = [&text](const QStringList& fields) {
        QStringList cells;
        cells.reserve(fields.size());
        for (const QString& field : fields) {
            cells.append(quoted(field));
        }
        text += cells.join(u',') + QStringLiteral("\r\n");
    };
    line(header);
    for (const QStringList& row : rows) {
        line(row);
    }
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace hourbloom::review
