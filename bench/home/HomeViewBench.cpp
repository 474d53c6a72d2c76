// The home page on a plan kept for years (5,000 activities, 5,000 todos over
// the days before today): a step to the previous or next day, and a tick of a
// pomodoro box, each from the action to the page painted again (medians).

#include "BulkPlan.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "PageBench.h"
#include "Timing.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "ui/shell/HomeView.h"
#include "ui/today/TodayTable.h"
#include "ui/today/TodayTableModel.h"
#include "ui/today/TodoDelegate.h"
#include "ui/today/TodoTableModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace hourbloom;
using namespace hourbloom::ui;

using benchtiming::medianMs;
using benchtiming::verdict;

int main(int argc, char** argv)
{
    const benchtiming::PageBench bench(argc, argv);
    // Declared before the context so that it is destroyed after it, and the folder outlasts the
    // open store.
    QTemporaryDir dir;
    const auto context = bulkplan::openFilled(dir.path());
    if (!context) {
        return 1;
    }

    auto page = std::make_unique<HomePage>(*context);
    // Taken before the move below empties the pointer; the page itself stays at the same address,
    // so the reference remains usable.
    HomeNavigation& navigation = page->navigation();
    HomeView view(*context, std::move(page));
    view.resize(1000, 570);
    view.show();
    QCoreApplication::processEvents();

    const double step = medianMs(21, [&](int i) {
        navigation.navigateDate(i % 2 ? QStringLiteral("next") : QStringLiteral("prev"));
        // Paints at once, where update() would only queue the painting outside the timed step.
        view.repaint();
    });

    // An odd number of alternating steps, starting with "prev", ends a day back.
    navigation.navigateDate(QStringLiteral("today"));
    QCoreApplication::processEvents();
    TodayTable& table = child<TodayTable>(view, QStringLiteral("todoTable"));
    auto& todos = static_cast<TodoTableModel&>(*table.model());
    auto* delegate = static_cast<TodoDelegate*>(table.itemDelegate());
    if (todos.rowCount() == 0) {
        std::fprintf(stderr, "no todo on today\n");
        return 1;
    }
    // The id is kept because a row number could change between ticks.
    const qint64 todoId = todos.rowId(0);
    const double tick = medianMs(21, [&](int) {
        const int row = todos.rowOf(todoId);
        const QRect cell =
            table.visualRect(todos.index(row, TodayTableModel::PomodorosOrPlaceColumn));
        const QPoint box =
            delegate->layOutPomodoros(todos.recordAt(row), cell).boxes.at(1).rect.center();
        // The cell's rectangle is in viewport coordinates, so the click goes to the viewport.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, box);
        view.repaint();
    });

    // A median of exactly 16 ms counts as missed.
    std::printf("a day back or forth:     %6.2f ms (target under 16 ms: %s)\n", step,
                verdict(step < 16));
    std::printf("a pomodoro box ticked:   %6.2f ms, stored and painted (target under 16 ms: %s)\n",
                tick, verdict(tick < 16));
    return 0;
}
