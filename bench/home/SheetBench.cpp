// The activity sheet on a plan kept for years (5,000 activities) in six
// columns: opening the home page against the same page with an empty sheet,
// a keystroke in a title until it is in the controller and painted, and the
// frames of a column scrolled from top to bottom.

#include "BulkPlan.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "PageBench.h"
#include "Timing.h"
#include "core/activities/KanbanColumn.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/store/SettingsStore.h"
#include "ui/activities/ActivityList.h"
#include "ui/activities/ActivityRowEditor.h"
#include "ui/activities/ActivitySection.h"
#include "ui/activities/ActivityView.h"
#include "ui/activities/SheetModel.h"
#include "ui/shell/HomeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace hourbloom;
using namespace hourbloom::ui;
using namespace benchtiming;

namespace {

// Six columns of the filters; `listing` false: six searches no title matches,
// the same page with an empty sheet.
void sixColumns(AppContext& context, bool listing)
{
    QList<KanbanColumn> columns;
    const QStringList keys{QStringLiteral("all"),       QStringLiteral("today"),
                           QStringLiteral("todo"),      QStringLiteral("schedule"),
                           QStringLiteral("interrupt"), QStringLiteral("cancelled")};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        KanbanColumn column = listing ? KanbanColumn{}.withFilter(keys[i])
                                      : KanbanColumn{}.withSearch(QStringLiteral("no such title"));
        column.id = i == 0 ? 1 : 1000 + i;
        columns.append(column);
    }
    context.settings().set(&Settings::setKanbanSetting, kanban::writeColumns(columns));
    context.settings().set(&Settings::setRightWidth, 1500);
}

// Opening the page: built, shown and painted once.
double openMs(AppContext& context)
{
    return median(timesMs(7, [&](int) {
        HomeView view(context, std::make_unique<HomePage>(context));
        view.resize(2000, 800);
        view.show();
        // Rows are laid out after the first show; the page is done once they are painted.
        QCoreApplication::processEvents();
        view.repaint();
    }));
}

} // namespace

int main(int argc, char** argv)
{
    const benchtiming::PageBench bench(argc, argv);
    QTemporaryDir dir;
    const auto context = bulkplan::openFilled(dir.path());
    if (!context) {
        return 1;
    }
    sixColumns(*context, false);
    const double bare = openMs(*context);
    sixColumns(*context, true);
    const double full = openMs(*context);

    HomeView view(*context, std::make_unique<HomePage>(*context));
    view.resize(2000, 800);
    view.show();
    QCoreApplication::processEvents();
    ActivitySection& first = child<ActivitySection>(child<ActivityView>(view));
    ActivityList& list = first.list();
    const qint64 id = first.model().activityAt(0).id.valueOr(0);
    list.focusActivity(id);
    QCoreApplication::processEvents();
    // The focused row's inputs, laid over it.
    auto* editor = qobject_cast<ActivityRowEditor*>(list.indexWidget(list.currentIndex()));
    if (!editor) {
        std::fprintf(stderr, "no row editor\n");
        return 1;
    }
    QLineEdit& title = editor->field(ActivityRowEditor::Field::Title);
    const double keystroke = median(timesMs(21, [&](int i) {
        QTest::keyClick(&title, i % 2 ? Qt::Key_Backspace : Qt::Key_A);
        list.viewport()->repaint();
    }));

    list.setCurrentIndex({});
    QScrollBar* bar = list.verticalScrollBar();
    bar->setValue(0);
    list.viewport()->repaint();
    std::vector<double> frames;
    const int steps = 200;
    const int stride = std::max(1, bar->maximum() / steps);
    for (int value = 0; value <= bar->maximum(); value += stride) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(value);
        list.viewport()->repaint();
        frames.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(frames.begin(), frames.end());

    std::printf("home page opened, 5,000 activities in six columns: %6.2f ms; the same plan "
                "with six empty columns: %6.2f ms; ratio %.2f (target at most 2: %s), added "
                "%.1f ms (target under 100 ms: %s)\n",
                full, bare, full / bare, verdict(full / bare <= 2), full - bare,
                verdict(full - bare < 100));
    std::printf("a keystroke in a title:  %6.2f ms, in the controller and painted (target under "
                "16 ms: %s)\n",
                keystroke, verdict(keystroke < 16));
    std::printf("scrolling 5,000 rows:    slowest frame %6.2f ms of %zu, median %.2f ms (target "
                "no frame over 16 ms: %s)\n",
                frames.back(), frames.size(), median(frames), verdict(frames.back() <= 16));
    return 0;
}
