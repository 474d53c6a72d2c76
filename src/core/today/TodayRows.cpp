#include "core/today/TodayRows.h"

#include "core/common/DateHelpers.h"

#include <algorithm>
#include <numeric>

namespace hourbloom::todayrows {

namespace {

// A missing status counts as not done, since an empty optional equals no status.
bool isDone(const RecordField<ActivityStatus>& status)
{
    return status.optional() == ActivityStatus::Done;
}

bool isClosed(const RecordField<ActivityStatus>& status)
{
    return isDone(status) || status.optional() == ActivityStatus::Cancelled;
}

bool isCherry(const Todo& todo)
{
    return todo.pomoType.optional() == PomoType::Cherry;
}

// Returns positions, not elements: {2, 0, 1} puts element 2 in the first row. The key is computed
// anew for each comparison, so it must be cheap and give the same answer every time.
template <typename Key> QList<qsizetype> stableOrder(qsizetype count, Key key)
{
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return key(a) < key(b); });
    return order;
}

} // namespace

TodoList todosOfDay(const TodoList& todos, qint64 dayStart)
{
    const qint64 to = dates::addDaysToDayStart(dayStart, 1);
    const auto onTheDay = [&](const Todo& t) {
        return t.id.has() && *t.id >= dayStart && *t.id < to;
    };
    // The whole list is often the day's: then it is shared, not copied.
    if (std::all_of(todos.cbegin(), todos.cend(), onTheDay)) {
        return todos;
    }
    TodoList result;
    for (const Todo& t : todos) {
        if (onTheDay(t)) {
            result.append(t);
        }
    }
    return result;
}

ScheduleList schedulesOfDay(const ScheduleList& schedules, qint64 dayStart)
{
    const qint64 to = dates::addDaysToDayStart(dayStart, 1);
    ScheduleList result;
    for (const Schedule& s : schedules) {
        const auto start = s.activityDueRange.has() ? s.activityDueRange->start : std::nullopt;
        if (start && *start >= dayStart && *start < to) {
            result.append(s);
        }
    }
    return result;
}

QList<qsizetype> todoOrder(const TodoList& todos)
{
    return stableOrder(todos.size(), [&](qsizetype i) {
        const qint64 priority = todos[i].priority.valueOr(0);
        // false sorts before true, so real priorities come first. Priorities 0, 2, 1 give the
        // order 2, 1, 0 by position.
        return std::pair(priority <= 0, priority);
    });
}

QList<qsizetype> scheduleOrder(const ScheduleList& schedules)
{
    return stableOrder(schedules.size(), [&](qsizetype i) {
        const RecordField<DueRange>& range = schedules[i].activityDueRange;
        const std::optional<qint64> start = range.has() ? range->start : std::nullopt;
        // Schedules without a start all get the same key and so stay in list order at the end.
        return std::pair(!start.has_value(), start.value_or(0));
    });
}

bool isClosed(const Todo& todo)
{
    return isClosed(todo.status);
}

bool canTrack(const Todo& todo)
{
    return !todo.taskId.has();
}

bool canRepeat(const Todo& todo)
{
    return !isDone(todo.status);
}

bool canCancel(const Todo& todo)
{
    // Once a box was ticked (even back to nothing) the todo stays.
    return !todo.realPomo.has() && !isClosed(todo.status);
}

bool canSuspend(const Todo& todo)
{
    return canCancel(todo) && !todo.taskId.has();
}

bool canAddEstimate(const Todo& todo)
{
    return !isCherry(todo) && todo.estPomo.has() && todo.estPomo->size() < maxEstimateGroups &&
           !isDone(todo.status);
}

bool canRemoveEstimate(const Todo& todo)
{
    return !isCherry(todo) && todo.estPomo.has() && todo.estPomo->size() >= 2 &&
           !isDone(todo.status);
}

bool canTrack(const Schedule& schedule)
{
    return !schedule.taskId.has();
}

bool canRepeat(const Schedule& schedule)
{
    return !isDone(schedule.status) && !schedule.isUntaetigkeit.valueOr(false);
}

bool canCancel(const Schedule& schedule)
{
    return !isClosed(schedule.status) && !schedule.isUntaetigkeit.valueOr(false);
}

// A group stores a count, so with 2 stored, boxes 1 and 2 are ticked and 3 is not. The group must
// not be negative, as only the upper end is tested.
bool isBoxChecked(const Todo& todo, qsizetype group, qint64 box)
{
    return todo.realPomo.has() && todo.realPomo->size() > group && todo.realPomo->at(group) >= box;
}

QList<qint64> tickBox(const Todo& todo, qsizetype group, qint64 box, bool checked)
{
    QList<qint64> real = todo.realPomo.valueOr({});
    const qsizetype groups = todo.estPomo.valueOr({}).size();
    // Groups without a count yet are filled with 0, so a later group can be ticked first. Counts
    // beyond the estimates are kept.
    while (real.size() < groups) {
        real.append(0);
    }
    if (group < 0 || group >= real.size()) {
        return real;
    }
    // Ticking box 3 on a count of 1 gives 3 and fills box 2 as well; unticking box 2 on a count of
    // 3 gives 1. Using max and min, a repeated click changes nothing.
    real[group] = checked ? std::max(real[group], box) : std::min(real[group], box - 1);
    return real;
}

std::optional<QList<qint64>> nextBoxTicked(const Todo& todo)
{
    const QList<qint64> groups = todo.estPomo.valueOr({});
    const QList<qint64> real = todo.realPomo.valueOr({});
    for (qsizetype g = 0; g < groups.size(); ++g) {
        // A group with no count yet reads as 0. Estimates {2, 3} with counts {2, 1} skip the full
        // first group and become {2, 2}.
        const qint64 ticked = std::max<qint64>(0, real.value(g));
        if (ticked < groups[g]) {
            return tickBox(todo, g, ticked + 1, true);
        }
    }
    return std::nullopt;
}

std::optional<QList<qint64>> lastBoxUnticked(const Todo& todo)
{
    const QList<qint64> groups = todo.estPomo.valueOr({});
    const QList<qint64> real = todo.realPomo.valueOr({});
    for (qsizetype g = groups.size() - 1; g >= 0; --g) {
        // Counts above the estimate have no box to show, so the search starts at the last visible
        // one: estimate 2 with count 4 unticks box 2 and leaves 1.
        const qint64 last = std::min(real.value(g), groups[g]);
        if (last > 0) {
            return tickBox(todo, g, last, false);
        }
    }
    return std::nullopt;
}

// A full list or a number outside the limits returns the estimates unchanged; the caller sees a
// refusal only by comparing.
QList<qint64> withEstimateAdded(const Todo& todo, qint64 pomodoros)
{
    QList<qint64> estimate = todo.estPomo.valueOr({});
    if (estimate.size() < maxEstimateGroups && pomodoros >= minAddedEstimate &&
        pomodoros <= maxAddedEstimate) {
        estimate.append(pomodoros);
    }
    return estimate;
}

QList<qint64> withLastEstimateRemoved(const Todo& todo)
{
    QList<qint64> estimate = todo.estPomo.valueOr({});
    // The first estimate came from the activity and stays.
    if (estimate.size() >= 2) {
        estimate.removeLast();
    }
    return estimate;
}

bool isValidClockText(QStringView text)
{
    // The length test comes first because the lines below index all five characters.
    if (text.size() != 5 || text[2] != u':') {
        return false;
    }
    for (qsizetype i : {0, 1, 3, 4}) {
        // Only ASCII digits pass, which the subtraction of u'0' below depends on.
        if (text[i] < u'0' || text[i] > u'9') {
            return false;
        }
    }
    const int hour = (text[0].unicode() - u'0') * 10 + (text[1].unicode() - u'0');
    const int minute = (text[3].unicode() - u'0') * 10 + (text[4].unicode() - u'0');
    return hour <= 24 && minute <= 59;
}

PriorityPlan planPriority(const TodoList& dayTodos, qint64 todoId, qint64 priority)
{
    using Outcome = PriorityPlan::Outcome;
    PriorityPlan plan;
    QList<qint64> reserved;
    const Todo* target = nullptr;
    for (const Todo& t : dayTodos) {
        if (isDone(t.status) && t.priority.valueOr(0) > 0) {
            reserved.append(*t.priority);
        }
        if (t.id.optional() == todoId) {
            target = &t;
        }
    }
    if (priority > 0 && reserved.contains(priority)) {
        plan.outcome = Outcome::Reserved;
        return plan;
    }
    if (!target || priority == target->priority.valueOr(0)) {
        return plan;
    }

    // The priorities as they become, in the list's order.
    QList<qint64> now;
    now.reserve(dayTodos.size());
    for (const Todo& t : dayTodos) {
        const qint64 current = t.priority.valueOr(0);
        const bool open = !isDone(t.status) && current > 0;
        const bool isTarget = &t == target;
        // Priority 0 takes the rank away and shifts nobody; the packing then closes the gap. With
        // A 1, B 2, C 3, clearing B moves C to 2.
        now.append(isTarget                                      ? priority
                   : priority > 0 && open && current >= priority ? current + 1
                                                                 : current);
    }

    // Open ranks are packed into the ranks done todos leave free after the
    // change: a done todo given another rank gives up the one it held.
    QList<qint64> held;
    for (qsizetype i = 0; i < dayTodos.size(); ++i) {
        if (isDone(dayTodos[i].status) && now[i] > 0) {
            held.append(now[i]);
        }
    }
    QList<qint64> free;
    for (qint64 rank = 1; rank <= maxPriority; ++rank) {
        if (!held.contains(rank)) {
            free.append(rank);
        }
    }
    QList<qsizetype> open;
    for (qsizetype i = 0; i < dayTodos.size(); ++i) {
        if (!isDone(dayTodos[i].status) && now[i] > 0) {
            open.append(i);
        }
    }
    std::stable_sort(open.begin(), open.end(),
                     [&](qsizetype a, qsizetype b) { return now[a] < now[b]; });
    for (qsizetype n = 0; n < open.size() && n < free.size(); ++n) {
        now[open[n]] = free[n];
    }

    for (qsizetype i = 0; i < dayTodos.size(); ++i) {
        if (now[i] != dayTodos[i].priority.valueOr(0) && dayTodos[i].id.has()) {
            plan.priorities.insert(*dayTodos[i].id, now[i]);
        }
    }
    plan.outcome = Outcome::Updated;
    return plan;
}

} // namespace hourbloom::todayrows
