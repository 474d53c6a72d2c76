#include "core/common/DayClock.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/records/PomoSums.h"

#include <QLoggingCategory>
#include <algorithm>
#include <limits>

// Laying todos onto the day's segments: by priority, pinned, in pairs or
// quadruples, and past the last segment when they run out.
namespace hourbloom::segments {

Q_LOGGING_CATEGORY(lcPlanner, "hourbloom.planner")

namespace {

const QString working = QStringLiteral("working");
const QString living = QStringLiteral("living");

// The type a todo is planned as; a stored type this version does not know
// plans nothing.
std::optional<PomoType> planType(const Todo& todo)
{
    if (todo.pomoType.has()) {
        return *todo.pomoType;
    }
    // has() is false both for a missing type and for one that could not be read; the raw value
    // tells them apart. Missing or null plans as a Tomato.
    const bool unknown = !todo.pomoType.raw().isUndefined() && !todo.pomoType.raw().isNull();
    return unknown ? std::nullopt : std::optional(PomoType::Tomato);
}

// Where overflow starts when a category has no segments: 22:00 on the day,
// looked up once per plan.
class LateAnchor
{
public:
    explicit LateAnchor(qint64 appDate) : m_appDate(appDate) {}
    qint64 get()
    {
        if (!m_at) {
            // Falls back to the day's own timestamp when the clock gives no value for 22:00.
            m_at = DayClock(m_appDate).at(u"22:00").value_or(m_appDate);
        }
        return *m_at;
    }

private:
    qint64 m_appDate;
    std::optional<qint64> m_at;
};

// The work and break segments of one category, sorted by start, with the
// flags of the segments already given to a todo.
struct Lane
{
    PomodoroSegments items;
    // Runs parallel to items: taken[i] belongs to items[i], so items must not be reordered or
    // resized without resetting the flags.
    QList<bool> taken;

    void clearTaken() { taken.fill(false, items.size()); }
};

Lane laneOf(const PomodoroSegments& segments, const QString& category)
{
    Lane lane;
    for (const PomodoroSegment& s : segments) {
        if ((s.type == SegmentType::Work || s.type == SegmentType::Break) &&
            s.category == category) {
            lane.items.append(s);
        }
    }
    // The allocator looks for a break at the next position, so neighbours in time must be
    // neighbours in the list. Equal starts keep their order.
    std::stable_sort(
        lane.items.begin(), lane.items.end(),
        [](const PomodoroSegment& a, const PomodoroSegment& b) { return a.start < b.start; });
    lane.clearTaken();
    return lane;
}

struct Lanes
{
    Lane working;
    Lane living;

    // Inside this struct plain "working" and "living" name the lanes, so the category texts need
    // the segments:: qualifier.
    explicit Lanes(const PomodoroSegments& segments)
        : working(laneOf(segments, segments::working)), living(laneOf(segments, segments::living))
    {
    }
    // Every category other than living goes to the working lane.
    Lane& of(const Todo& todo) { return todoCategory(todo) == segments::living ? living : working; }
};

class Allocator
{
public:
    Allocator(LateAnchor& late, const Todo& todo, TodoSegments& out)
        : m_late(late), m_todo(todo), m_out(out), m_n(effectivePomoCount(todo))
    {
    }

    double needed() const { return m_n; }

    // Two segments for each pomodoro: the work and the break right after it.
    void pairs(Lane& lane, qsizetype from, PomoType type, const QString& category)
    {
        const PomodoroSegments& L = lane.items;
        int a = 0;
        for (qsizetype i = from; i < L.size() && a < m_n; ++i) {
            if (!L[i].isWork() || lane.taken[i]) {
                continue;
            }
            qint64 end = L[i].end;
            const qsizetype next = i + 1;
            // The break joins only if it is free and starts exactly when the work ends: work
            // 09:00-09:25 and break 09:25-09:30 make one entry 09:00-09:30. Otherwise the entry
            // ends with the work.
            const bool withBreak = next < L.size() && !lane.taken[next] &&
                                   L[next].type == SegmentType::Break && L[next].start == L[i].end;
            if (withBreak) {
                end = L[next].end;
                lane.taken[next] = true;
            }
            lane.taken[i] = true;
            // Records the index of the work segment only, even when the entry also covers the
            // break.
            place(L[i].start, end, a + 1, type, category, L[i].index);
            ++a;
            if (withBreak) {
                ++i;
            }
        }
        overflow(L, a, workMs, type, category);
    }

    // A 🍒 takes work, break, work, break back to back, for two of its halves.
    void quadruples(Lane& lane, qsizetype from)
    {
        const PomodoroSegments& L = lane.items;
        static constexpr SegmentType shape[] = {SegmentType::Work, SegmentType::Break,
                                                SegmentType::Work, SegmentType::Break};
        int a = 0;
        // Advances by one even after a match; the flags just set reject windows that overlap the
        // one taken.
        for (qsizetype i = from; i + 3 < L.size() && a < m_n; ++i) {
            bool fits = true;
            for (int k = 0; k < 4 && fits; ++k) {
                // All four must be free, in the order of shape, and without a gap. The first has
                // no predecessor in the window, so its start is not compared.
                fits = !lane.taken[i + k] && L[i + k].type == shape[k] &&
                       (k == 0 || L[i + k].start == L[i + k - 1].end);
            }
            if (!fits) {
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                lane.taken[i + k] = true;
                // k / 2 numbers the halves: the first work and break get a + 1, the second pair a
                // + 2, so one match yields four entries numbered 1, 1, 2, 2.
                place(L[i + k].start, L[i + k].end, a + 1 + k / 2, PomoType::Cherry, working,
                      L[i + k].index);
            }
            a += 2;
        }
        overflow(L, a, cherryOverflowMs, PomoType::Cherry, working);
    }

    // A todo the user placed: one work segment per pomodoro from its position;
    // the shared flags are left alone, so others may still plan there.
    void pinned(const Lane& lane, qint64 position, PomoType type)
    {
        // The position counts work segments of the lane only, not breaks. With 4 of them, position
        // 3 and 3 pomodoros needed, the first lands on the last work segment and the other two
        // overflow as numbers 2 and 3.
        const QString category = todoCategory(m_todo);
        PomodoroSegments works;
        for (const PomodoroSegment& s : lane.items) {
            if (s.isWork()) {
                works.append(s);
            }
        }
        QList<bool> used(works.size(), false);
        int emitted = 0;
        for (qint64 k = 0; k < m_n; ++k) {
            const qint64 i = position + k;
            if (i < works.size() && !used[i]) {
                used[i] = true;
                place(works[i].start, works[i].end, int(k) + 1, type, category, works[i].index);
                ++emitted;
            }
        }
        const qint64 anchor = lane.items.isEmpty() ? m_late.get() : lane.items.last().end;
        int overflowed = 0;
        while (emitted < m_n) {
            // These entries share one span from the anchor, whereas overflow() moves on by one
            // length for each entry.
            placeOverflow(anchor, anchor + workMs, emitted + 1, type, category);
            ++emitted;
            ++overflowed;
        }
        if (overflowed > 0) {
            qCInfo(lcPlanner).noquote() << QStringLiteral("[分配] overflow数量=%1").arg(overflowed);
        }
    }

private:
    // Continues the numbering after the `a` pomodoros already placed. With 3 needed, 1 placed and
    // a lane ending at 18:00, number 2 starts at 18:00 and number 3 one length later.
    void overflow(const PomodoroSegments& L, int a, qint64 length, PomoType type,
                  const QString& category)
    {
        if (a >= m_n) {
            return;
        }
        qint64 anchor = L.isEmpty() ? m_late.get() : L.last().end;
        for (; a < m_n; ++a, anchor += length) {
            placeOverflow(anchor, anchor + length, a + 1, type, category);
        }
    }

    void place(qint64 start, qint64 end, int todoIndex, PomoType type, const QString& category,
               int segment)
    {
        m_out.append(entry(start, end, todoIndex, type, category));
        m_out.last().segment = segment;
    }

    void placeOverflow(qint64 start, qint64 end, int todoIndex, PomoType type,
                       const QString& category)
    {
        // No segment is set here, so allocateFromIndex has no lane position to block for an
        // overflow entry.
        m_out.append(entry(start, end, todoIndex, type, category));
        m_out.last().overflow = true;
    }

    TodoSegment entry(qint64 start, qint64 end, int todoIndex, PomoType type,
                      const QString& category) const
    {
        return todoEntry(m_todo, {start, end}, todoIndex, type, category);
    }

    LateAnchor& m_late;
    const Todo& m_todo;
    TodoSegments& m_out;
    // Can be fractional because a Cherry's sum is halved: an estimate of 3 gives 1.5, and a loop
    // testing a < m_n then goes on until a reaches 2.
    double m_n;
};

// Plans one todo on the lanes, sharing their flags with the todos before it.
void allocateOne(LateAnchor& late, const Todo& todo, Lanes& lanes, TodoSegments& out)
{
    Allocator allocator(late, todo, out);
    if (allocator.needed() <= 0) {
        return;
    }
    const std::optional<PomoType> type = planType(todo);
    if (todo.positionIndex.has() && *todo.positionIndex >= 0) {
        allocator.pinned(lanes.of(todo), *todo.positionIndex, type.value_or(PomoType::Tomato));
        return;
    }
    if (!type) {
        return;
    }
    switch (*type) {
    case PomoType::Tomato:
        allocator.pairs(lanes.working, 0, PomoType::Tomato, working);
        break;
    case PomoType::Grape:
        allocator.pairs(lanes.living, 0, PomoType::Grape, living);
        break;
    case PomoType::Cherry:
        allocator.quadruples(lanes.working, 0);
        break;
    }
}

// Smaller positive numbers come first; zero, negative and missing priorities go last. Priorities
// 2, 0, 1 are planned as 1, 2, 0.
qint64 priorityRank(const Todo& todo)
{
    const qint64 p = todo.priority.valueOr(0);
    return p > 0 ? p : std::numeric_limits<qint64>::max();
}

// The todos by priority, sharing the segments.
TodoSegments allocateTogether(qint64 appDate, QList<const Todo*> todos,
                              const PomodoroSegments& segments)
{
    std::stable_sort(todos.begin(), todos.end(), [](const Todo* a, const Todo* b) {
        return priorityRank(*a) < priorityRank(*b);
    });
    Lanes lanes(segments);
    LateAnchor late(appDate);
    TodoSegments out;
    for (const Todo* todo : std::as_const(todos)) {
        allocateOne(late, *todo, lanes, out);
    }
    return out;
}

} // namespace

TodoSegments allocateTodoSegments(qint64 appDate, const TodoList& todos,
                                  const PomodoroSegments& segments)
{
    // Pointers are sorted instead of records, which leaves the caller's list in its order; they
    // stay valid because that list outlives the call.
    QList<const Todo*> all;
    all.reserve(todos.size());
    for (const Todo& todo : todos) {
        all.append(&todo);
    }
    return allocateTogether(appDate, std::move(all), segments);
}

TodoSegments allocateFromIndex(qint64 appDate, const Todo& todo, qsizetype globalIndex,
                               const PomodoroSegments& segments, const TodoSegments& taken)
{
    const std::optional<PomoType> type = planType(todo);
    if (globalIndex < 0 || globalIndex >= segments.size() || !type) {
        return {};
    }
    Lane lane = laneOf(segments, todoCategory(todo));
    // Maps a segment's own index to its position in the sorted lane, both for the flags and for
    // the starting point.
    QHash<int, qsizetype> positions;
    for (qsizetype i = 0; i < lane.items.size(); ++i) {
        positions.insert(lane.items[i].index, i);
    }
    const qint64 id = todo.id.valueOr(0);
    for (const TodoSegment& entry : taken) {
        if (entry.todoId != id && entry.segment >= 0) {
            if (const auto it = positions.constFind(entry.segment); it != positions.cend()) {
                lane.taken[*it] = true;
            }
        }
    }
    const auto start = positions.constFind(segments[globalIndex].index);
    if (start == positions.cend()) {
        return {};
    }
    TodoSegments out;
    LateAnchor late(appDate);
    Allocator allocator(late, todo, out);
    switch (*type) {
    case PomoType::Tomato:
        allocator.pairs(lane, *start, PomoType::Tomato, working);
        break;
    case PomoType::Grape:
        allocator.pairs(lane, *start, PomoType::Grape, living);
        break;
    case PomoType::Cherry:
        allocator.quadruples(lane, *start);
        break;
    }
    return out;
}

TodoSegments allocateEachTodoAlone(qint64 appDate, const TodoList& todos,
                                   const PomodoroSegments& segments)
{
    Lanes lanes(segments);
    LateAnchor late(appDate);
    TodoSegments out;
    for (const Todo& todo : todos) {
        lanes.working.clearTaken();
        lanes.living.clearTaken();
        allocateOne(late, todo, lanes, out);
    }
    return out;
}

DisplayedAllocation displayedAllocation(qint64 appDate, const TodoList& todos,
                                        const PomodoroSegments& segments, const DragMap& dragMap)
{
    DisplayedAllocation result;
    if (dragMap.isEmpty()) {
        result.entries = allocateTodoSegments(appDate, todos, segments);
        return result;
    }
    QList<const Todo*> undragged;
    for (const Todo& todo : todos) {
        if (!dragMap.contains(todo.id.valueOr(0))) {
            undragged.append(&todo);
        }
    }
    result.entries = allocateTogether(appDate, std::move(undragged), segments);
    for (const auto& [todoId, globalIndex] : dragMap.entries()) {
        const auto todo = std::find_if(todos.cbegin(), todos.cend(), [id = todoId](const Todo& t) {
            return t.id.optional() == id;
        });
        // A dragged id that is no longer in the list is skipped and gets no position either.
        if (todo == todos.cend()) {
            continue;
        }
        result.positions.append({todoId, positionIndexOf(*todo, globalIndex, segments)});
        result.entries.append(
            allocateFromIndex(appDate, *todo, globalIndex, segments, result.entries));
    }
    return result;
}

} // namespace hourbloom::segments
