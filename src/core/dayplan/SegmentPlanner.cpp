#include "core/dayplan/SegmentPlanner.h"

#include "core/common/CheckedNumber.h"
#include "core/common/DayClock.h"
#include "core/records/PomoSums.h"
#include "core/store/Settings.h"

#include <QJsonArray>
#include <algorithm>

namespace hourbloom::segments {

namespace {

// These texts are compared exactly with the category a segment copies from its timetable block.
// TimelineDrag::hover spells out the same two texts, so a change here has to be made there too.
const QString working = QStringLiteral("working");
const QString living = QStringLiteral("living");

// Minutes of a stored duration: a number, or a decimal text as the sheet
// keeps it. An appointment longer than a day is read as having no length.
std::optional<double> minutesOf(const QJsonValue& value)
{
    return value.isDouble()
               ? checked::real(value, 0, Settings::maxDurationMinutes)
               : checked::real(QStringView(value.toString()), 0, Settings::maxDurationMinutes);
}

} // namespace

QString todoCategory(const Todo& todo)
{
    return todo.pomoType.optional() == PomoType::Grape ? living : working;
}

TodoSegment todoEntry(const Todo& todo, Span span, int todoIndex, PomoType type,
                      const QString& category)
{
    // A missing id or priority becomes 0 and a missing title an empty text. Fields not set here
    // keep their defaults; buildActualSegments fills in completed and usingRealPomo afterwards.
    TodoSegment e;
    e.todoId = todo.id.valueOr(0);
    e.priority = todo.priority.valueOr(0);
    e.todoTitle = todo.activityTitle.valueOr(QString());
    e.todoIndex = todoIndex;
    e.start = span.start;
    e.end = span.end;
    e.pomoType = type;
    e.category = category;
    return e;
}

// Walks the busy spans by start with a cursor at the end of what is covered so far. For a range of
// 9:00 to 12:00 with 10:00 to 11:00 and 10:30 to 11:30 busy, it gives 9:00 to 10:00 and 11:30 to
// 12:00. The busy spans may come unsorted and may overlap.
QList<Span> freeIntervals(Span range, const QList<Span>& busy)
{
    QList<Span> overlapping;
    for (const Span& b : busy) {
        // Both comparisons are strict, so a span that merely touches the range takes nothing from
        // it.
        if (b.end > range.start && b.start < range.end) {
            overlapping.append(b);
        }
    }
    if (overlapping.isEmpty()) {
        return {range};
    }
    std::stable_sort(overlapping.begin(), overlapping.end(),
                     [](const Span& a, const Span& b) { return a.start < b.start; });
    QList<Span> free;
    qint64 cursor = range.start;
    for (const Span& b : overlapping) {
        if (b.start > cursor) {
            free.append({cursor, std::min(b.start, range.end)});
        }
        // The maximum matters when a short span lies inside a longer one: the cursor must not move
        // back and free time that is already covered.
        cursor = std::max(cursor, b.end);
        if (cursor >= range.end) {
            break;
        }
    }
    if (cursor < range.end) {
        free.append({cursor, range.end});
    }
    free.removeIf([](const Span& s) { return s.end == s.start; });
    return free;
}

std::optional<Span> scheduleSpan(const Schedule& schedule)
{
    std::optional<qint64> start;
    std::optional<double> minutes;
    if (schedule.activityDueRange.has()) {
        start = schedule.activityDueRange->start;
        minutes = minutesOf(schedule.activityDueRange->duration);
    } else if (const QJsonArray raw = schedule.activityDueRange.raw().toArray(); raw.size() == 2) {
        // Another version may keep the minutes as a number.
        start = checked::integer(raw[0]);
        minutes = minutesOf(raw[1]);
    }
    // Without a start an appointment belongs to no day.
    if (!start || !minutes || !(*minutes > 0)) {
        // Writing the test as !(x > 0) turns away NaN as well as zero and negative lengths.
        return std::nullopt;
    }
    // Fractions of a minute survive: 1.5 minutes become 90,000 ms. Only a fraction of a
    // millisecond is cut off.
    return Span{*start, *start + qint64(*minutes * double(minuteMs))};
}

PomodoroSegments buildPomodoroSegments(qint64 appDate, const TimetableBlocks& blocks,
                                       const ScheduleList& schedules)
{
    struct Busy
    {
        Span span;
        bool idle = false;
    };
    QList<Busy> busy;
    // The unmerged spans, for freeIntervals, which copes with overlaps itself. The busy list also
    // carries the idle flag, needed when the groups become segments.
    QList<Span> busySpans;
    for (const Schedule& schedule : schedules) {
        if (const std::optional<Span> span = scheduleSpan(schedule)) {
            busy.append({*span, schedule.isUntaetigkeit.valueOr(false)});
            busySpans.append(*span);
        }
    }

    PomodoroSegments out;
    // Merging looks only at the last group, so it works only on spans sorted by start.
    std::stable_sort(busy.begin(), busy.end(),
                     [](const Busy& a, const Busy& b) { return a.span.start < b.span.start; });
    QList<Busy> groups;
    for (const Busy& b : busy) {
        // Touching appointments merge too.
        if (!groups.isEmpty() && b.span.start <= groups.last().span.end) {
            groups.last().span.end = std::max(groups.last().span.end, b.span.end);
            // One idle appointment makes the whole merged run idle: 9:00 to 10:00 normal and 10:00
            // to 10:30 idle become a single Untaetigkeit segment from 9:00 to 10:30.
            groups.last().idle = groups.last().idle || b.idle;
        } else {
            groups.append(b);
        }
    }
    // An appointment segment keeps its full merged span, even where it reaches outside the
    // timetable blocks.
    for (const Busy& g : groups) {
        PomodoroSegment s;
        s.parentBlockId = QStringLiteral("S");
        s.type = g.idle ? SegmentType::Untaetigkeit : SegmentType::Schedule;
        s.category = segmentTypeText(s.type);
        s.start = g.span.start;
        s.end = g.span.end;
        out.append(s);
    }

    // Running pomodoro numbers, one per category. They carry on across gaps and blocks, so a
    // second working block continues where the first one stopped.
    QHash<QString, int> counters;
    const DayClock clock(appDate);
    for (const TimetableBlock& block : blocks) {
        if (block.category == QLatin1String("sleeping")) {
            continue;
        }
        const auto from = clock.at(block.start);
        const auto to = clock.at(block.end);
        if (!from || !to) {
            continue;
        }
        const auto cut = [&](SegmentType type, qint64 start, qint64 length, int pomoIndex) {
            PomodoroSegment s;
            s.parentBlockId = block.id;
            s.type = type;
            s.category = block.category;
            s.start = start;
            s.end = start + length;
            s.pomoIndex = pomoIndex;
            out.append(s);
        };
        for (const Span& free : freeIntervals({*from, *to}, busySpans)) {
            // A gap under 30 minutes gets no segment at all, not even a lone 25-minute work
            // segment.
            if (free.end - free.start < smallestFreeMs) {
                continue;
            }
            qint64 p = free.start;
            int y = counters.value(block.category, 1);
            // Lays full pairs while 30 minutes remain. A gap from 9:00 to 10:25 gets pairs at 9:00
            // and 9:30, and the 25 minutes left after them become a work segment without a break.
            for (; free.end - p >= smallestFreeMs; p += smallestFreeMs, ++y) {
                cut(SegmentType::Work, p, workMs, y);
                cut(SegmentType::Break, p + workMs, breakMs, 0);
            }
            if (free.end - p >= workMs) {
                cut(SegmentType::Work, p, workMs, y++);
            }
            // Stored after each gap, because y is read afresh from the counters for the next one.
            counters.insert(block.category, y);
        }
    }

    // Appointments came first, so they stay ahead on equal starts.
    std::stable_sort(
        out.begin(), out.end(),
        [](const PomodoroSegment& a, const PomodoroSegment& b) { return a.start < b.start; });
    // Numbered only after the sort, since the index has to equal the place in the finished list:
    // positionIndexOf uses it to look a segment up.
    for (qsizetype i = 0; i < out.size(); ++i) {
        out[i].index = int(i);
    }
    return out;
}

qint64 positionIndexOf(const Todo& todo, qsizetype globalIndex, const PomodoroSegments& segments)
{
    if (globalIndex < 0 || globalIndex >= segments.size()) {
        return 0;
    }
    const PomodoroSegment& target = segments[globalIndex];
    const QString category = todoCategory(todo);
    qint64 position = 0;
    for (const PomodoroSegment& s : segments) {
        if (!s.isWork() || s.category != category) {
            continue;
        }
        if (s.start == target.start && s.end == target.end) {
            return position;
        }
        ++position;
    }
    return 0;
}

TodoSegments buildActualSegments(const TodoList& todos)
{
    TodoSegments out;
    for (const Todo& todo : todos) {
        if (!todo.startTime.has()) {
            continue;
        }
        const double done = realSum(todo);
        const auto add = [&](qint64 start, qint64 length, int todoIndex, PomoType type,
                             const QString& category) {
            TodoSegment e = todoEntry(todo, {start, start + length}, todoIndex, type, category);
            e.completed = todoIndex - 1 < done;
            e.usingRealPomo = true;
            out.append(e);
        };
        const qint64 from = *todo.startTime;
        if (todo.effectivePomoType() == PomoType::Cherry) {
            // Four quarters make one hour, whatever the estimate says. The integer division
            // numbers them 1, 1, 2, 2, so two quarters share one pomodoro and are completed
            // together.
            for (int k = 0; k < 4; ++k) {
                add(from + k * cherryQuarterMs, cherryQuarterMs, 1 + k / 2, PomoType::Cherry,
                    working);
            }
            continue;
        }
        const double planned = estimateSum(todo);
        // A fractional estimate is rounded up by this test: 2.5 gives three entries.
        for (int k = 0; k < planned; ++k) {
            add(from + k * workMs, workMs, k + 1, todo.effectivePomoType(), todoCategory(todo));
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const TodoSegment& a, const TodoSegment& b) { return a.start < b.start; });
    return out;
}

QList<ActualSpan> actualSpans(const TodoList& todos)
{
    QList<ActualSpan> out;
    for (const Todo& todo : todos) {
        if (todo.status.optional() == ActivityStatus::Done && todo.startTime.has() &&
            todo.doneTime.has()) {
            out.append({todo.id.valueOr(0), todo.activityTitle.valueOr(QString()),
                        todoCategory(todo), *todo.startTime, *todo.doneTime});
        }
    }
    return out;
}

} // namespace hourbloom::segments

namespace hourbloom {

// buildPomodoroSegments also uses this text as the category of appointment segments, so changing
// it changes their category.
QString segmentTypeText(SegmentType type)
{
    switch (type) {
    case SegmentType::Work:
        return QStringLiteral("work");
    case SegmentType::Break:
        return QStringLiteral("break");
    case SegmentType::Schedule:
        return QStringLiteral("schedule");
    case SegmentType::Untaetigkeit:
        return QStringLiteral("untaetigkeit");
    }
    return {};
}

} // namespace hourbloom
