// Uses the home page as a person would until it is killed, while the disk
// fills up and is freed again:
//   gui_crash_writer STORE RUN ROOM
// Each round adds a to-do, types its title "RUN-ROUND" into the sheet, picks
// it into today and ticks its first pomodoro in the table. After each round
// it prints "saved ROUND" when everything so far is stored, else "unsaved
// ROUND". The disk has ROOM bytes to grow by, and ROOM more every few rounds.
#include "EmbeddedResources.h"
#include "FaultyDisk.h"
#include "FindChild.h"
#include "core/activities/NewActivities.h"
#include "core/common/Clock.h"
#include "core/shell/AppContext.h"
#include "core/shell/HomePage.h"
#include "core/store/StoreHealth.h"
#include "ui/activities/ActivityList.h"
#include "ui/activities/ActivityRowEditor.h"
#include "ui/activities/ActivityView.h"
#include "ui/shell/HomeView.h"
#include "ui/today/TodayTable.h"
#include "ui/today/TodayTableModel.h"
#include "ui/today/TodoDelegate.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QtTest>
#include <cstdio>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

constexpr int roundsBetweenCleanUps = 6;

// Ticks the first pomodoro box of the to-do in the day's table, by mouse.
void tickFirstBox(TodayTable& table, const HomeLists& lists, qint64 todoId)
{
    const int row = static_cast<const TodayTableModel*>(table.model())->rowOf(todoId);
    const auto* delegate = qobject_cast<TodoDelegate*>(table.itemDelegate());
    if (row < 0 || !delegate) {
        return;
    }
    const QModelIndex cell =
        table.model()->index(row, TodayTableModel::Column::PomodorosOrPlaceColumn);
    table.scrollTo(cell);
    for (const Todo& todo : lists.todos()) {
        if (todo.id.optional() != todoId) {
            continue;
        }
        const auto boxes = delegate->layOutPomodoros(todo, table.visualRect(cell)).boxes;
        if (!boxes.isEmpty()) {
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, boxes.first().rect.center());
        }
        return;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*=false\nqt.*=false"));
    if (argc != 4) {
        std::fprintf(stderr, "usage: gui_crash_writer STORE RUN ROOM\n");
        return 2;
    }
    initEmbeddedResources();
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString run = QString::fromLocal8Bit(argv[2]);
    const qint64 room = QByteArray(argv[3]).toLongLong();
    FaultyDisk& disk = FaultyDisk::instance();
    disk.setScope(QFile::encodeName(QFileInfo(path).absolutePath()));
    QString error;
    auto context = AppContext::open(path, std::make_unique<SystemClock>(), &error);
    if (!context) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    disk.setRoom(room);
    auto page = std::make_unique<HomePage>(*context);
    HomeLists& lists = page->lists();
    HomeView view(*context, std::move(page));
    view.resize(1300, 700);
    view.show();
    const StoreHealth& health = context->storeHealth();
    QRandomGenerator random(QRandomGenerator::system()->generate());
    for (int round = 0;; ++round) {
        if (round % roundsBetweenCleanUps == roundsBetweenCleanUps - 1) {
            disk.setRoom(disk.room() + room); // someone made room
        }
        Activity a = newactivity::todo(context->clock(), context->ids());
        a.estPomoI.set(QStringLiteral("2"));
        const qint64 id = *a.id;
        lists.act(&ActivityOperations::addActivity, std::move(a));
        // The first column's rows.
        ActivityList& list = child<ActivityList>(child<ActivityView>(view));
        list.focusActivity(id);
        // The focused row's inputs, laid over it.
        auto* editor = qobject_cast<ActivityRowEditor*>(list.indexWidget(list.currentIndex()));
        if (editor) {
            QTest::keyClicks(&editor->field(ActivityRowEditor::Field::Title),
                             QStringLiteral("%1-%2").arg(run).arg(round));
        }
        if (random.bounded(3) == 0) {
            QTest::qWait(TypingSave::saveDelayMs + 20); // typing pauses: the delayed save
        }
        lists.act(&ActivityOperations::pickActivityTodo, id);
        if (!lists.todos().isEmpty() && lists.todos().last().activityId.optional() == id) {
            tickFirstBox(child<TodayTable>(view, QStringLiteral("todoTable")), lists,
                         *lists.todos().last().id);
        }
        QCoreApplication::processEvents();
        const bool saved = !health.isFailingToWrite() && !lists.hasUnsaved();
        std::printf("%s %d\n", saved ? "saved" : "unsaved", round);
        std::fflush(stdout);
    }
}
