// Notes written to hurt: deep nesting, a huge word, a wide table, many task
// lines, and a megabyte of an ordinary diary. Each is shown in the task panel
// and on a search card; the figures are how long the window stays busy at a
// stretch until the note is shown.

#include "HostileNotes.h"
#include "PageBench.h"
#include "Timing.h"
#include "core/review/SearchIndex.h"
#include "ui/review/SearchCard.h"
#include "ui/today/MarkdownBrowser.h"
#include "ui/today/TaskRecord.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>

using namespace hourbloom;
using namespace hourbloom::ui;
using namespace benchtiming;

namespace {

// How long the window is busy at a stretch: the first, while `start` runs,
// and the longest of all until `done` says the note is all shown (or a
// minute passed); and when that was. The longest stretch's processor time
// on the window's thread too: on a busy machine the clock time includes the
// waits for a core.
struct Stalls
{
    double first = 0;
    double longest = 0;
    double longestCpu = 0;
    double total = 0;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Stalls measure(const std::function<void()>& start, const std::function<bool()>& done)
{
    Stalls stalls;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer total;
    total.start();
    double cpu = threadCpuMs();
    start();
    stalls.first = stalls.longest = double(clock.nsecsElapsed()) / 1e6;
    stalls.longestCpu = threadCpuMs() - cpu;
    while (!done() && total.elapsed() < 60'000) {
        clock.restart();
        cpu = threadCpuMs();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        stalls.longest = std::max(stalls.longest, double(clock.nsecsElapsed()) / 1e6);
        stalls.longestCpu = std::max(stalls.longestCpu, threadCpuMs() - cpu);
    }
    stalls.total = double(total.nsecsElapsed()) / 1e6;
    return stalls;
}

} // namespace

int main(int argc, char** argv)
{
    const PageBench bench(argc, argv);
    const QStringList wanted = QCoreApplication::arguments().mid(1);
    std::printf("Busy stretches of the window (target: each under 100 ms):\n");
    for (const HostileNote& fixture : hostileNotes()) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(fixture.key))) {
            continue;
        }
        TaskRecord record;
        record.resize(560, 700);
        record.show();
        record.setTask(1, QStringLiteral("# warm"));
        record.repaint();
        const Stalls panel = measure(
            [&] {
                record.setTask(2, fixture.text);
                record.repaint();
            },
            [&] {
                return record.findChild<MarkdownBrowser*>(QStringLiteral("renderedDescription"))
                    ->property("complete")
                    .toBool();
            });
        std::unique_ptr<SearchCard> card;
        const Stalls search = measure(
            [&] {
                card = std::make_unique<SearchCard>(search::notesHtml(fixture.text),
                                                    QStringLiteral("x"));
                card->show();
                card->repaint();
            },
            [] { return true; });
        const double worst = std::max({panel.first, panel.longest, search.longest});
        std::printf("%-27s task panel: first %6.1f ms, longest %6.1f ms (cpu %5.1f), all shown "
                    "after %7.1f ms; search card %6.1f ms (cpu %5.1f) (%s)\n",
                    fixture.name, panel.first, panel.longest, panel.longestCpu, panel.total,
                    search.longest, search.longestCpu, verdict(worst < 100));
    }
    return 0;
}
