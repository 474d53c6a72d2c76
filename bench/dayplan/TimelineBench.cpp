// The day timeline with the default work timetable, 30 appointments and 200
// todos: a full repaint, and the one-minute tick that moves the time line.

#include "PageBench.h"
#include "Timing.h"
#include "core/common/Clock.h"
#include "core/dayplan/TimetableTemplates.h"
#include "ui/dayplan/TimeBlocks.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <cstdio>

using namespace hourbloom;
using namespace hourbloom::ui;
using namespace benchtiming;

// Sets up one timeline and measures it three ways in turn: full repaints, minute ticks, then the
// timer events that arrive while nothing is asked of it. The first two run on a clock moved by
// hand, the last on real time.
int main(int argc, char** argv)
{
    // This has to come first, since it holds the QApplication that widgets need.
    const PageBench bench(argc, argv);
    const QDateTime morning(QDate(2026, 12, 15), QTime(10, 7));
    ManualClock clock(morning.toMSecsSinceEpoch());
    const qint64 day = morning.date().startOfDay().toMSecsSinceEpoch();

    ScheduleList schedules;
    for (int i = 0; i < 30; ++i) {
        Schedule s;
        s.id.set(day + i);
        s.activityId.set(day + 10'000 + i);
        s.activityTitle.set(QStringLiteral("约 %1").arg(i));
        // Starts run from 07:00 to 21:30, half an hour apart and 20 minutes long, so there are ten
        // free minutes between appointments and no overlap.
        s.activityDueRange.set(DueRange{day + (7 * 60 + i * 30) * 60'000, QStringLiteral("20")});
        schedules.append(s);
    }
    TodoList todos;
    for (int i = 0; i < 200; ++i) {
        Todo t;
        t.id.set(day + 20'000 + i);
        t.activityId.set(day + 30'000 + i);
        t.activityTitle.set(QStringLiteral("待办 %1").arg(i));
        t.estPomo.set({2});
        t.priority.set(i % 11);
        t.pomoType.set(i % 7 == 0 ? PomoType::Grape : PomoType::Tomato);
        todos.append(t);
    }

    TimeBlocks timeline(clock);
    timeline.resize(120, 900);
    timeline.setDay(day, timetable::defaults(QStringLiteral("work")), todos, schedules);
    timeline.show();
    // Handles the events that showing the widget has queued, so that this first work is not
    // charged to the measured repaints.
    QCoreApplication::processEvents();

    // `repaint` paints before it returns, whereas `update` would merely queue the painting and
    // leave it out of the time.
    const double full = medianMs(21, [&](int) { timeline.repaint(); });
    // Each run moves the clock on a minute, from 10:07 to 10:28 over the 21 runs, so the line has
    // a new place to go to. The strip is read after the tick and reaches 15 pixels above and below
    // the line; a line at 400 gives 385 to 415.
    const double minute = medianMs(21, [&](int) {
        clock.advanceMs(60'000);
        timeline.tick();
        const QRect strip(0, int(timeline.property("nowLine").toDouble()) - 15, timeline.width(),
                          30);
        timeline.repaint(strip);
    });
    // Wake-ups while the page sits idle for three seconds: every timer event
    // but the marker's swing (ten steps a second) and the minute clock's. An
    // animation clock's frames are counted under the clock's name.
    struct Counter final : QObject
    {
        QHash<QByteArray, int> byReceiver;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Installed on the application, the filter sees events on their way to other objects
            // too. It returns false so that they are still delivered and the page behaves as
            // usual.
            if (event->type() == QEvent::Timer) {
                const QObject* owner =
                    watched->objectName() == u"animationFrames" && watched->parent()
                        ? watched->parent()
                        : watched;
                const QByteArray name = owner->objectName().toUtf8();
                // An object without a name is counted under its class name, so its wake-ups still
                // show in the list.
                ++byReceiver[name.isEmpty() ? QByteArray(owner->metaObject()->className()) : name];
            }
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    QElapsedTimer idle;
    idle.start();
    // Waits for events instead of spinning, so that the page is left as idle as it would be in
    // use.
    while (idle.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    int others = 0;
    QStringList seen;
    for (auto it = counter.byReceiver.cbegin(); it != counter.byReceiver.cend(); ++it) {
        // The match on "Animation" is case-sensitive and also covers class names used in place of
        // a missing object name. Exempt receivers are still listed in `seen`, so the printed line
        // shows what was left out of the sum.
        const bool animation = it.key() == "markerSwing" || it.key() == "minuteClock" ||
                               it.key().contains("Animation");
        if (!animation) {
            others += it.value();
        }
        seen.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(it.key())).arg(it.value()));
    }
    std::printf("the timeline repainted:  %6.2f ms (target under 8 ms: %s)\n", full,
                verdict(full < 8));
    std::printf("the one-minute tick:     %6.2f ms (target under 1 ms: %s)\n", minute,
                verdict(minute < 1));
    // The rate is the count over the three seconds, so a single extra wake-up prints as 0.3 and
    // already misses the target.
    std::printf("idle timer wake-ups besides the swing: %.1f a second (target 0: %s) [%s]\n",
                others / 3.0, verdict(others == 0), qPrintable(seen.join(QStringLiteral(", "))));
    return 0;
}
