// What the day timeline recomputes on every change: the day's segments, the
// planned pomodoros (with a few dropped todos) and the actual ones, for the
// default work timetable with 30 appointments and 200 todos; against copying
// those inputs once (the floor). Medians of many runs.

#include "core/common/DateHelpers.h"
#include "core/dayplan/FinishForecast.h"
#include "core/dayplan/SegmentPlanner.h"
#include "core/dayplan/TimetableTemplates.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace hourbloom;

namespace {

// Times each run by itself and returns the middle one in microseconds, so a few runs disturbed by
// other processes hardly move the figure. With 501 runs it is the 251st of the sorted times.
// `runs` must be at least 1, as the middle of an empty list is read otherwise.
double medianUs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Everything the measured functions read. It is built once and then kept const, so each run sees
// the same data and the copies in `copyInputs` can serve as a floor.
struct Inputs
{
    qint64 day = 0;
    TimetableBlocks blocks;
    ScheduleList schedules;
    TodoList todos;
    DragMap drops;
};

Inputs makeInputs()
{
    Inputs in;
    // A fixed date keeps the figures comparable from one day to the next.
    in.day = dates::getDayStart(QDateTime(QDate(2026, 12, 15), QTime(12, 0)).toMSecsSinceEpoch());
    in.blocks = timetable::defaults(timetable::workType);
    for (int i = 0; i < 30; ++i) {
        Schedule s;
        s.id.set(in.day + i);
        // Starts are 26 minutes apart, from 08:00 to 20:34, while lengths cycle through 15, 30, 45
        // and 60 minutes. Three in four therefore run into the next start: the second, 08:26 to
        // 08:56, overlaps the third at 08:52.
        const qint64 start = in.day + (8 * 60 + i * 26) * 60'000LL;
        s.activityDueRange.set({start, QString::number(15 + (i % 4) * 15)});
        if (i % 7 == 0) {
            s.isUntaetigkeit.set(true);
        }
        in.schedules.append(s);
    }
    static const PomoType types[] = {PomoType::Tomato, PomoType::Tomato, PomoType::Grape,
                                     PomoType::Cherry};
    for (int i = 0; i < 200; ++i) {
        Todo t;
        t.id.set(in.day + 1000 + i);
        t.activityTitle.set(QStringLiteral("待办 %1 📚").arg(i));
        t.pomoType.set(types[i % 4]);
        t.estPomo.set(types[i % 4] == PomoType::Cherry ? QList<qint64>{4}
                                                       : QList<qint64>{1 + i % 3, 1});
        t.priority.set(i % 11);
        if (i % 10 == 0) {
            t.startTime.set(in.day + (9 * 60 + i) * 60'000LL);
            t.realPomo.set({1});
        }
        if (i % 25 == 0) {
            t.positionIndex.set(i % 20);
        }
        if (i % 9 == 0) {
            t.status.set(ActivityStatus::Done);
            t.doneTime.set(in.day + (10 * 60 + i) * 60'000LL);
        }
        in.todos.append(t);
    }
    // Three todos dropped on the timeline.
    const PomodoroSegments segments =
        segments::buildPomodoroSegments(in.day, in.blocks, in.schedules);
    for (int k = 0; k < 3; ++k) {
        in.drops.set(*in.todos[k * 4].id, segments.size() / 2 + k * 4);
    }
    return in;
}

} // namespace

int main()
{
    QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
    const Inputs in = makeInputs();
    // Sizes of the results are added up here and decide the exit status, so the compiler cannot
    // drop the measured work as unused.
    qsizetype sink = 0;
    const auto recompute = [&] {
        const PomodoroSegments segments =
            segments::buildPomodoroSegments(in.day, in.blocks, in.schedules);
        const segments::DisplayedAllocation planned =
            segments::displayedAllocation(in.day, in.todos, segments, in.drops);
        const TodoSegments actual = segments::buildActualSegments(in.todos);
        const auto spans = segments::actualSpans(in.todos);
        sink += segments.size() + planned.entries.size() + actual.size() + spans.size();
    };
    // Copying a Qt container only shares its data, which would make the floor almost nothing.
    // `detach` forces a real copy of the elements.
    const auto copyInputs = [&] {
        TimetableBlocks blocks = in.blocks;
        blocks.detach();
        ScheduleList schedules = in.schedules;
        schedules.detach();
        TodoList todos = in.todos;
        todos.detach();
        sink += blocks.size() + schedules.size() + todos.size();
    };
    // Unmeasured runs first, so that one-off costs such as first allocations stay out of the
    // medians.
    for (int i = 0; i < 50; ++i) {
        recompute();
    }
    const double floorUs = medianUs(501, copyInputs);
    const double workUs = medianUs(501, recompute);
    std::printf("day plan recomputation (12 blocks, 30 appointments, 200 todos): %.3f ms\n",
                workUs / 1000);
    std::printf("  floor (copying the inputs once): %.3f ms, ratio %.1fx; target under 1 ms: %s\n",
                floorUs / 1000, workUs / floorUs, workUs < 1000 ? "met" : "MISSED");

    // When today's plan ends, as the header works it out each minute: the
    // segments, then what is left of every open todo laid on them from noon.
    const qint64 noon = in.day + 12 * 3600'000LL;
    // The segments are built anew in each run, so their cost is part of this figure.
    const auto forecast = [&] {
        const PomodoroSegments segments =
            segments::buildPomodoroSegments(in.day, in.blocks, in.schedules);
        const segments::FinishForecast f =
            segments::forecastFinish(in.day, noon, in.todos, segments);
        sink += f.notFitting + (f.endsAt ? 1 : 0);
    };
    const double forecastUs = medianUs(501, forecast);
    std::printf("projected finish (200 todos, from noon): %.3f ms; target under 1 ms: %s\n",
                forecastUs / 1000, forecastUs < 1000 ? "met" : "MISSED");
    // The status depends on `sink` alone; a missed target shows in the printed lines and not here.
    return sink > 0 ? 0 : 1;
}
