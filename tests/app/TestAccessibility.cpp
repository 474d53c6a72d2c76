/*
 * Checks what the accessibility tree holds, mostly on the real main window over the fixture's
 * records. Each test brings a part of the interface on screen, asks Qt for its accessible node,
 * and then either runs the shared checks for missing names and unreachable widgets or compares
 * nodes with the widgets and data behind them. The last test leaves the tree aside and presses Tab
 * through the home page. Windows are waited for after show(), since what is hidden is passed over
 * by the shared checks.
 */
#include "AccessibleTree.h"
#include "ContextFixture.h"
#include "FindChild.h"
#include "FixtureRecords.h"
#include "RealWindowOperations.h"
#include "TestMain.h"
#include "app/QtWindowOperations.h"
#include "core/activities/TagStore.h"
#include "core/timer/TimerEngine.h"
#include "core/today/Markdown.h"
#include "ui/activities/ActivityList.h"
#include "ui/dayplan/TimeBlocks.h"
#include "ui/dayplan/TimeTableEditor.h"
#include "ui/dayplan/TimeTableView.h"
#include "ui/kit/PaintedParts.h"
#include "ui/kit/RoundButton.h"
#include "ui/review/SearchCard.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/PomodoroView.h"
#include "ui/timer/TimerProgressBar.h"
#include "ui/today/MarkdownBrowser.h"
#include "ui/today/TaskRecord.h"
#include "ui/today/TaskTagBox.h"
#include "ui/today/TemplateDialog.h"
#include "ui/today/TodayTable.h"
#include "ui/today/TodayTableModel.h"

#include <QAccessible>
#include <QApplication>

using namespace hourbloom;
using namespace Qt::StringLiterals;

namespace {

using namespace accessibletree;

// The real main window, shown, over a filled store.
struct FilledWindow
{
    // The order of these members matters: the store is filled before the window is built on it,
    // and the window is destroyed before the context it refers to.
    ContextFixture fixture;
    // The loader returns nothing, so the comma expression supplies the value; the member is there
    // to run the load between the other two.
    const bool loaded = (loadFixtureRecords(fixture), true);
    ui::MainWindow window{*fixture.context, realOperations};

    FilledWindow() { window.show(); }
};

} // namespace

// What a screen reader finds: every control it can reach has a name.
class TestAccessibility final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("path");
        // Empty for a page as it opens; otherwise it selects the branch of the test that clicks
        // something open first.
        QTest::addColumn<QString>("opened"); // what is open besides the page
        for (const char* path : {"/", "/help", "/search", "/review", "/statistics", "/settings"}) {
            QTest::newRow(path) << QString::fromLatin1(path) << QString();
        }
        QTest::newRow("/ with the sequence panel") << u"/"_s << u"sequence"_s;
        QTest::newRow("/ editing the timetable") << u"/"_s << u"timetable"_s;
        QTest::newRow("/search with results") << u"search?q=周报"_s << QString();
    }
    // Every control a screen reader can reach has a name that says what it is
    // for, not the value it shows, and every control that takes the focus is
    // in the tree.
    void everyControlHasAName()
    {
        QFETCH(QString, path);
        QFETCH(QString, opened);
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        QVERIFY(window.mainLayout().openPath(path));
        if (opened == u"sequence") {
            auto& timer = child<ui::PomodoroView>(window, QStringLiteral("floatingTimer"));
            QTest::mouseClick(&child<QPushButton>(timer, QStringLiteral("modeToggle")),
                              Qt::LeftButton);
        } else if (opened == u"timetable") {
            auto* timetable = window.findChild<ui::TimeTableView*>();
            QVERIFY(timetable);
            QTest::mouseClick(&child<ui::RoundButton>(*timetable, u"timetableEdit"_s),
                              Qt::LeftButton);
            // Without this check a click that opened nothing would leave the row testing the plain
            // page again.
            QVERIFY(child<ui::TimeTableEditor>(*timetable).isVisible());
        }
        if (path.contains(u"?q=")) { // the results come from a second thread
            QTRY_VERIFY(window.findChild<ui::SearchCard*>());
        }
        // The two checks complement each other: inspect() sees only what the tree contains,
        // outOfTheTree() finds focusable widgets that the tree lacks.
        const Findings found = inspect(QAccessible::queryAccessibleInterface(&window));
        const QStringList missing = outOfTheTree(window);
        // Both lists go into one message, so a single run shows everything there is to mend on the
        // page.
        if (!found.report().isEmpty() || !missing.isEmpty()) {
            QFAIL(qPrintable(found.report() + u"Not in the tree:\n"_s + missing.join(u'\n')));
        }
    }

    // An editor open on a row of the sheet or a cell of today's tables is in
    // the tree while it is open, as the child of its row or cell, and named.
    void openEditorsAreInTheTree_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("column");
        using Column = ui::TodayTableModel::Column;
        // The sheet's branch uses column 0 by itself, so this number is only a filler.
        QTest::newRow("sheet row") << u"sheet"_s << 0;
        QTest::newRow("todo title") << u"todoTable"_s << int(Column::TitleColumn);
        QTest::newRow("todo start") << u"todoTable"_s << int(Column::StartColumn);
        QTest::newRow("todo priority") << u"todoTable"_s << int(Column::PriorityOrMinutesColumn);
        QTest::newRow("schedule title") << u"scheduleTable"_s << int(Column::TitleColumn);
        QTest::newRow("schedule end") << u"scheduleTable"_s << int(Column::EndColumn);
    }
    void openEditorsAreInTheTree()
    {
        QFETCH(QString, view);
        QFETCH(int, column);
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        QAbstractItemView* items = nullptr;
        QModelIndex index;
        if (view == u"sheet") {
            auto* list = window.findChild<ui::ActivityList*>();
            // The row count is checked first, because index(0, 0) of an empty model is invalid and
            // the later checks would fail without saying why.
            QVERIFY(list && list->model()->rowCount() > 0);
            index = list->model()->index(0, 0);
            // Making a row of the sheet current is enough to open its inputs; a cell of today's
            // tables needs the edit() call below as well.
            list->setCurrentIndex(index);
            items = list;
        } else {
            auto* table = window.findChild<ui::TodayTable*>(view);
            QVERIFY(table && table->model()->rowCount() > 0);
            index = table->model()->index(0, column);
            table->setCurrentIndex(index);
            table->edit(index);
            items = table;
        }
        // Either way the editor is a widget laid over the index, so the view can be asked for it
        // in the same manner.
        QWidget* editor = items->indexWidget(index);
        QVERIFY(editor && editor->isVisible());

        const QStringList missing = outOfTheTree(window);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
        // The node is looked up as a screen reader would find it, through the view's table
        // interface by row and column.
        QAccessibleInterface* item =
            QAccessible::queryAccessibleInterface(items)->tableInterface()->cellAt(index.row(),
                                                                                   index.column());
        QVERIFY(item);
        // Exactly one child, and it is the editor itself: neither missing nor listed twice.
        QCOMPARE(item->childCount(), 1);
        QCOMPARE(item->child(0)->object(), editor);
        // Starts at the cell, so only the cell and the editor's own controls are judged, not the
        // rest of the window.
        const Findings found = inspect(item);
        QVERIFY2(found.report().isEmpty(), qPrintable(found.report()));
    }

    // What opens on demand: the writing templates, the description's editor,
    // a search result.
    void openedPartsAreNamed()
    {
        ContextFixture fixture;
        ui::TemplateDialog dialog(fixture.context->writingTemplates());
        dialog.show();
        ui::TaskRecord record;
        record.setTask(1, u"- [ ] 买菜"_s);
        record.resize(300, 200);
        record.show();
        // A click on the note opens its editor.
        QTest::mouseClick(child<ui::MarkdownBrowser>(record, u"renderedDescription"_s).viewport(),
                          Qt::LeftButton, {}, QPoint(200, 20));
        // Makes sure the click took effect; otherwise the loop below would inspect the rendered
        // note and not the editor.
        QVERIFY(record.isEditing());
        ui::SearchCard card(markdown::toHtml(u"**周报**\n\n- [x] 数据"_s), u"周报"_s);
        card.show();
        // The casts give the braced list one element type, which three different widget classes
        // would not.
        for (QWidget* opened : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(&record),
                                static_cast<QWidget*>(&card)}) {
            QVERIFY(QTest::qWaitForWindowExposed(opened));
            const Findings found = inspect(QAccessible::queryAccessibleInterface(opened));
            QVERIFY2(found.report().isEmpty(), qPrintable(found.report()));
        }
    }

    // What is only painted (the timeline's boxes, the timer's bar) is read
    // part by part, with names, places and values.
    void paintedWidgetsShowTheirParts()
    {
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        ContextFixture& fixture = filled.fixture;
        auto* timeline = window.findChild<ui::TimeBlocks*>();
        QVERIFY(timeline);
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(timeline);
        const QList<ui::PaintedPart> parts = timeline->accessibleParts();
        QVERIFY(parts.size() > 10); // the day's segments at least
        // One node for each painted part, no more and no fewer.
        QCOMPARE(line->childCount(), int(parts.size()));
        // Accessible rectangles are in screen coordinates, so the widget's own is mapped to the
        // screen before they are compared.
        const QRect whole(timeline->mapToGlobal(QPoint(0, 0)), timeline->size());
        for (int i = 0; i < line->childCount(); ++i) {
            QAccessibleInterface* part = line->child(i);
            QVERIFY(!part->text(QAccessible::Name).isEmpty());
            QCOMPARE(part->role(), QAccessible::ListItem);
            // The links must agree both ways: going down to a part and back up leads to the same
            // node, and the part's index is the one it was fetched with.
            QCOMPARE(part->parent(), line);
            QCOMPARE(line->indexOfChild(part), i);
            // Overlap is enough, as a part may reach past the widget's edge.
            QVERIFY(whole.intersects(part->rect()));
        }
        // The first part has to be named as work ("工作") or as rest ("休息").
        QVERIFY(line->child(0)->text(QAccessible::Name).contains(u"工作"_s) ||
                line->child(0)->text(QAccessible::Name).contains(u"休息"_s));

        auto* bar = window.findChild<ui::TimerProgressBar*>();
        QVERIFY(bar);
        // Fetched before the timer starts and read after it has moved, so the value must be worked
        // out when asked for, not stored with the node.
        QAccessibleInterface* barNode = QAccessible::queryAccessibleInterface(bar);
        QCOMPARE(barNode->role(), QAccessible::ProgressBar);
        QCOMPARE(barNode->text(QAccessible::Name), u"番茄进度"_s);
        // The fixture's clock is moved by hand, so no real time passes: 150 000 ms of 25 × 60 000
        // = 1 500 000 ms is 10 percent.
        fixture.context->timer().startWorking(25);
        fixture.clock->advanceMs(150'000);
        fixture.context->timer().tick();
        QCOMPARE(barNode->valueInterface()->currentValue().toDouble(), 10.0);
    }

    // Tag chips are only painted: their names come with the activity's row,
    // and the task panel's box has a part for each.
    void tagChipsAreNamed()
    {
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        ContextFixture& fixture = filled.fixture;
        auto* list = window.findChild<ui::ActivityList*>();
        QVERIFY(list);
        QStringList spoken;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            // The text a screen reader gets for the row, which may differ from what is displayed.
            spoken << list->model()->index(row, 0).data(Qt::AccessibleTextRole).toString();
        }
        const QString urgent = fixture.context->tags().tags().constFirst().name;
        // Exactly one row of the fixture carries the first tag; none would mean the chips go
        // unread. The failure message lists every row's text.
        QVERIFY2(spoken.filter(u"标签："_s + urgent).size() == 1, qPrintable(spoken.join(u'|')));

        ui::TaskTagBox box;
        box.resize(300, 40);
        // The first two tags, so the box's first part has to bear the name found above.
        box.setTags(fixture.context->tags().tags().mid(0, 2));
        box.show();
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&box);
        QCOMPARE(node->childCount(), 2);
        QCOMPARE(node->child(0)->text(QAccessible::Name), urgent);
    }

    // Tab goes round every control of the home page, none left out.
    void tabReachesTheWholeHomePage()
    {
        FilledWindow filled;
        QVERIFY(QTest::qWaitForWindowExposed(&filled.window));
        ui::MainWindow& window = filled.window;
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // test waits for activation and not just for exposure.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.mainLayout().openPath(u"/"_s));
        QSet<QWidget*> tabbable;
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // All bits of TabFocus must be set, so widgets that take focus by click only are left
            // out. A widget with a focus proxy is too, since the focus lands on the proxy instead.
            if (widget->isVisibleTo(&window) && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy()) {
                tabbable.insert(widget);
            }
        }
        // With an empty set the loop below would not run at all and the test would pass having
        // checked nothing.
        QVERIFY(!tabbable.isEmpty());
        window.setFocus();
        QSet<QWidget*> reached;
        // Ends as soon as every control was met. The limit allows for presses that land on widgets
        // outside the set or return to one already met: 20 controls get at most 80 presses.
        for (int press = 0; press < 4 * int(tabbable.size()) && reached != tabbable; ++press) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            // The key goes to whichever widget has the focus now, which is why it is asked for
            // again on every round.
            QTest::keyClick(focused, Qt::Key_Tab);
            // Only members of the set are recorded, so that `reached` can become equal to
            // `tabbable` and end the loop.
            if (QWidget* now = QApplication::focusWidget(); tabbable.contains(now)) {
                reached.insert(now);
            }
        }
        QStringList missed;
        for (QWidget* widget : tabbable - reached) {
            missed << describe(*QAccessible::queryAccessibleInterface(widget));
        }
        if (!missed.isEmpty()) {
            QFAIL(qPrintable(u"Not reached with Tab:\n"_s + missed.join(u'\n')));
        }
    }
};

HOURBLOOM_TEST_MAIN(TestAccessibility, QApplication)
#include "TestAccessibility.moc"
