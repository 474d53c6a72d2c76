// The task panel's description: a 2,000-line diary turned into HTML, and a
// switch of the selected record with a typical one, until the panel is painted.

#include "EmbeddedResources.h"
#include "HostileNotes.h"
#include "PageBench.h"
#include "Timing.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/today/Markdown.h"
#include "core/today/TaskService.h"
#include "ui/shell/HomeView.h"

#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>

using namespace hourbloom;
using namespace hourbloom::ui;
using namespace benchtiming;

namespace {

// A diary of `lines` lines.
QString diary(int lines)
{
    QStringList text;
    for (int i = 0; i < lines; ++i) {
        text.append(diaryLine(i));
    }
    // The join puts newlines between the lines and none after the last, so diary(40) gets 39 of
    // them here.
    return text.join(u'\n');
}

} // namespace

int main(int argc, char** argv)
{
    const benchtiming::PageBench bench(argc, argv);

    const QString longDiary = diary(2000);
    // The diary is built before the timing starts, so the timed call holds the conversion alone;
    // the HTML itself is thrown away.
    const double render = medianMs(21, [&](int) { (void)markdown::toHtml(longDiary); });

    QString error;
    auto context =
        AppContext::open(QStringLiteral(":memory:"), std::make_unique<SystemClock>(), &error);
    if (!context) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    auto page = std::make_unique<HomePage>(*context);
    // Taken before the page is moved into the view: the move hands over the pointer, not the
    // object, so this reference holds for as long as the view keeps the page.
    HomeSelection& selection = page->selection();
    HomeView view(*context, std::move(page));
    view.resize(1200, 800);
    view.show();
    // Lets the events queued by show() run now, so that they do not fall into the first timed
    // switch.
    QCoreApplication::processEvents();
    // Two records with typical diaries of forty lines.
    QList<qint64> ids;
    for (int i = 0; i < 2; ++i) {
        const auto task = context->tasks().createTaskFromActivity(1000 + i, QStringLiteral("任务"));
        if (!task) {
            return 1;
        }
        context->tasks().updateTask(*task->id,
                                    [&](TrackedTask& t) { t.description.set(diary(40)); });
        ids.append(*task->id);
    }
    const double change = medianMs(21, [&](int i) {
        // Neighbouring values of i pick different records, so a round does not select the one
        // already shown.
        selection.selectTask(ids[i % 2]);
        // repaint() paints before it returns; update() would only queue the painting, outside the
        // timed call.
        view.repaint();
    });

    // A missed target shows in the printed verdict alone; the exit code stays 0.
    std::printf("a 2,000-line description to HTML: %6.2f ms (target under 50 ms: %s)\n", render,
                verdict(render < 50));
    std::printf("another record selected:          %6.2f ms, painted (target under 16 ms: %s)\n",
                change, verdict(change < 16));
    return 0;
}
