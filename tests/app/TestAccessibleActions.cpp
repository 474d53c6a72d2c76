/*
 * Drives the interface through accessibility actions alone and checks that the models, the focus
 * and the open page follow. Helpers turn a view's row and column into its accessible node, list
 * the node's actions, and read the model behind it. A test usually checks that an action is
 * offered, performs it, and looks at both the data and the node's new state. Rows are found again
 * by id after a change, because a row number or node taken earlier need not stand for the same
 * record. Some tests need the window active, as focus is only reported then.
 */
#include "AccessibleTree.h"
#include "ContextFixture.h"
#include "FindChild.h"
#include "FixtureRecords.h"
#include "RealWindowOperations.h"
#include "TestMain.h"
#include "app/QtWindowOperations.h"
#include "ui/activities/ActivityList.h"
#include "ui/activities/ActivityRowEditor.h"
#include "ui/review/SearchView.h"
#include "ui/shell/HomeView.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"
#include "ui/timer/SequenceProgress.h"
#include "ui/today/MarkdownBrowser.h"
#include "ui/today/TaskRecord.h"
#include "ui/today/TodayCells.h"
#include "ui/today/TodayTable.h"
#include "ui/today/TodoTableModel.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace hourbloom;
using namespace Qt::StringLiterals;

namespace {

using Column = ui::TodayTableModel::Column;

// The first to-do of the fixture: estimated 3 + 2, 3 of the first ticked, open.
constexpr qint64 openTodo = 1'765'810'000'000;
// What a screen reader asks a pomodoro cell to do.
const QString tickNext = u"tick next box"_s;
const QString untickLast = u"untick last box"_s;

// The real main window, shown and active, over the fixture's lists or none.
struct Window
{
    ContextFixture fixture;
    // Set between the fixture and the window, so the records are stored before the window reads
    // them. With `filled` false the && stops before the loader and the store stays without the
    // fixture's lists.
    const bool loaded;
    ui::MainWindow window{*fixture.context, realOperations};

    explicit Window(bool filled = true) : loaded(filled && (loadFixtureRecords(fixture), true))
    {
        window.resize(1200, 800);
        window.show();
        window.activateWindow();
    }
    template <typename T> T& find(const QString& name = {})
    {
        T* found = window.findChild<T*>(name);
        // QVERIFY returns from its function without a value and cannot be used where a reference
        // is due. qFatal ends the program, so a caller never gets a reference to nothing.
        if (!found) {
            qFatal("The window has no %s named \"%s\"", T::staticMetaObject.className(),
                   qPrintable(name));
        }
        return *found;
    }
};

// Null when the view has no table interface. Rows may move after an action, so callers ask again
// instead of keeping a node.
QAccessibleInterface* cellOf(QAbstractItemView& view, int row, int column)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    return table && table->tableInterface() ? table->tableInterface()->cellAt(row, column)
                                            : nullptr;
}

// An empty list for a missing node or one without actions. A check that an action is offered then
// fails cleanly, but a check that it is absent passes, so the node itself should be known to
// exist.
QStringList actionsOf(QAccessibleInterface* node)
{
    return node && node->actionInterface() ? node->actionInterface()->actionNames() : QStringList();
}

// The cast is unchecked: the table's model must be a TodayTableModel itself, not a proxy in front
// of one.
ui::TodayTableModel& rowsOf(const ui::TodayTable& table)
{
    return static_cast<ui::TodayTableModel&>(*table.model());
}

// The ticked boxes for each estimate of a to-do: {3, 1} is three of the first and one of the
// second. Only for the to-do table, whose model the cast assumes, and for an id that is present in
// it. A record that has no ticks stored gives an empty list.
QList<qint64> ticksOf(const ui::TodayTable& table, qint64 todo)
{
    const auto& todos = static_cast<const ui::TodoTableModel&>(rowsOf(table));
    return todos.recordAt(todos.rowOf(todo)).realPomo.valueOr({});
}

// The inputs of the sheet's focused row, laid over it.
ui::ActivityRowEditor* rowEditor(const ui::ActivityList& list)
{
    // Null when nothing, or some other widget, lies over the current row, so callers check it
    // before use.
    return qobject_cast<ui::ActivityRowEditor*>(list.indexWidget(list.currentIndex()));
}

} // namespace

// What a screen reader can do, through AT-SPI as Orca does: every action a
// node offers works, and what only a mouse could reach before has an action
// (and, on the tables, a key).
class TestAccessibleActions final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The done box says whether it is ticked, and its action ticks it as Space does.
    void doneBoxesTick_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("todos") << u"todoTable"_s;
        QTest::newRow("schedules") << u"scheduleTable"_s;
    }
    void doneBoxesTick()
    {
        QFETCH(QString, table);
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        auto& view = w.find<ui::TodayTable>(table);
        ui::TodayTableModel& model = rowsOf(view);
        int row = 0;
        // Cancelled is a third status that the done flag below would read as merely not done, so
        // such rows are passed over. The check after the loop fails when no other row is left.
        while (row < model.rowCount() && model.statusAt(row) == ActivityStatus::Cancelled) {
            ++row;
        }
        QVERIFY(row < model.rowCount());
        // The id is kept rather than the row number, so the checks after the toggle hold even if
        // the record has moved.
        const qint64 id = model.rowId(row);
        const bool done = model.statusAt(row) == ActivityStatus::Done;
        QAccessibleInterface* box = cellOf(view, row, Column::DoneColumn);
        QVERIFY(box);
        QVERIFY(box->state().checkable);
        // Compared with the model and not with a fixed value, so the test works whichever state
        // the first row starts in.
        QCOMPARE(bool(box->state().checked), done);
        QVERIFY(actionsOf(box).contains(QAccessibleActionInterface::toggleAction()));
        box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        // The toggle has to reverse the status: a done record is no longer done, an open one
        // becomes done.
        QCOMPARE(model.statusAt(model.rowOf(id)) == ActivityStatus::Done, !done);
        // A new node for wherever the record is now; its state must follow the model.
        box = cellOf(view, model.rowOf(id), Column::DoneColumn);
        QCOMPARE(bool(box->state().checked), !done);
    }

    // A todo's pomodoro boxes tick one at a time from the cell's actions and
    // from "+" and "-" on the row; the row's buttons press from the actions cell.
    void pomodoroBoxesTickOneAtATime()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        auto& view = w.find<ui::TodayTable>(u"todoTable"_s);
        // A lambda, so that the row is looked up anew at every use.
        const auto row = [&] { return rowsOf(view).rowOf(openTodo); };
        QVERIFY(row() >= 0);
        // The starting point for all the steps below: the first estimate's 3 boxes are full, the
        // second's 2 are empty.
        QCOMPARE(ticksOf(view, openTodo), (QList<qint64>{3, 0}));
        QAccessibleInterface* boxes = cellOf(view, row(), Column::PomodorosOrPlaceColumn);
        QVERIFY(actionsOf(boxes).contains(tickNext));
        QVERIFY(actionsOf(boxes).contains(untickLast));
        // The action names its key, so a screen reader can tell the user about "+".
        QCOMPARE(boxes->actionInterface()->keyBindingsForAction(tickNext), QStringList{u"+"_s});
        // The first estimate is full, so the next box is the first one of the second: {3, 0}
        // becomes {3, 1}.
        boxes->actionInterface()->doAction(tickNext);
        QCOMPARE(ticksOf(view, openTodo), (QList<qint64>{3, 1}));

        view.setFocus();
        // The title is made the current cell on purpose: the keys act on the whole row, not just
        // on the pomodoro column.
        view.setCurrentIndex(view.model()->index(row(), Column::TitleColumn));
        QTest::keyClick(&view, Qt::Key_Plus);
        QCOMPARE(ticksOf(view, openTodo), (QList<qint64>{3, 2}));
        QTest::keyClick(&view, Qt::Key_Plus); // all ticked: nothing more
        QCOMPARE(ticksOf(view, openTodo), (QList<qint64>{3, 2}));
        // With 3 of 3 and 2 of 2 ticked there is no next box, and the action is no longer offered.
        QVERIFY(!actionsOf(cellOf(view, row(), Column::PomodorosOrPlaceColumn)).contains(tickNext));
        QTest::keyClick(&view, Qt::Key_Minus);
        QCOMPARE(ticksOf(view, openTodo), (QList<qint64>{3, 1}));
        // Unticking takes from the last estimate with a ticked box, so key and action together
        // bring {3, 2} back to {3, 0} without touching the first.
        cellOf(view, row(), Column::PomodorosOrPlaceColumn)
            ->actionInterface()
            ->doAction(untickLast);
        QCOMPARE(ticksOf(view, openTodo), (QList<qint64>{3, 0}));

        // "追踪任务" among the row's buttons.
        QAccessibleInterface* buttons = cellOf(view, row(), Column::ActionsColumn);
        const QStringList offered = actionsOf(buttons);
        QVERIFY2(offered.contains(u"track"_s), qPrintable(offered.join(u',')));
        // The spoken name is the very tip that the mouse shows on the button.
        QCOMPARE(buttons->actionInterface()->localizedActionName(u"track"_s),
                 ui::todaycells::rowButtonTip(ui::todaycells::RowButton::Track));
        buttons->actionInterface()->doAction(u"track"_s);
        const auto& todos = static_cast<const ui::TodoTableModel&>(rowsOf(view));
        // Tracking the to-do gives its record a task id, which shows that the action did the
        // button's work and not just that it was listed.
        QVERIFY(todos.recordAt(row()).taskId.has());
    }

    // A cell's Press opens its editor, which then has the focus.
    void editableCellsOpenTheirEditor()
    {
        Window w;
        // Active and not merely exposed, as the focus is compared below.
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        auto& view = w.find<ui::TodayTable>(u"todoTable"_s);
        const int row = rowsOf(view).rowOf(openTodo);
        QAccessibleInterface* title = cellOf(view, row, Column::TitleColumn);
        QVERIFY(actionsOf(title).contains(QAccessibleActionInterface::pressAction()));
        title->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QWidget* editor = view.indexWidget(view.model()->index(row, Column::TitleColumn));
        QVERIFY(editor);
        // Tried repeatedly, because the focus may arrive only after some events have been handled.
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        // The node taken before the editor opened must show the editor as its child now.
        QCOMPARE(title->child(0)->object(), editor);
        // A done box is toggled and has no editor, so it must not offer to open one.
        QVERIFY(!actionsOf(cellOf(view, row, Column::DoneColumn))
                     .contains(QAccessibleActionInterface::pressAction()));
    }

    // A row of the sheet takes the focus as a click does: its inputs open and
    // the title has the focus.
    void sheetRowsTakeTheFocus()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        auto& list = w.find<ui::ActivityList>();
        // Two rows are needed to move back and forth between.
        QVERIFY(list.model()->rowCount() >= 2);
        for (const QString& action : {QAccessibleActionInterface::setFocusAction(),
                                      QAccessibleActionInterface::pressAction()}) {
            // Row 1 and then row 0, for both actions: every step after the first starts from the
            // other row, so an action that did nothing would be noticed.
            for (int row : {1, 0}) {
                QAccessibleInterface* item = cellOf(list, row, 0);
                QVERIFY(item);
                QVERIFY(item->state().focusable);
                QVERIFY2(actionsOf(item).contains(action), qPrintable(actionsOf(item).join(u',')));
                item->actionInterface()->doAction(action);
                QCOMPARE(list.currentIndex().row(), row);
                // Checked at once, since the next statement goes through the pointer.
                QVERIFY(rowEditor(list));
                QTRY_COMPARE(QApplication::focusWidget(),
                             &rowEditor(list)->field(ui::ActivityRowEditor::Field::Title));
            }
        }
        // Nothing that does nothing.
        QVERIFY(
            !actionsOf(cellOf(list, 0, 0)).contains(QAccessibleActionInterface::toggleAction()));
    }

    // The header's entries are page tabs: pressing one opens its page, and
    // only the open page's tab is selected.
    void headerEntriesArePageTabs()
    {
        Window w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        ui::MainLayout& layout = w.window.mainLayout();
        // The path is part of the button's object name: "/search" is found as "pageTab/search".
        const auto tab = [&](const char* path) {
            return QAccessible::queryAccessibleInterface(
                &child<QPushButton>(layout, QStringLiteral("pageTab") + QLatin1String(path)));
        };
        for (const char* path : {"/", "/help", "/search", "/review"}) {
            QCOMPARE(tab(path)->role(), QAccessible::PageTab);
            // A tab reports that it is open through `selected`. If it were also checkable, a
            // screen reader would present it as a switch that can be turned off.
            QVERIFY(!actionsOf(tab(path)).contains(QAccessibleActionInterface::toggleAction()));
            QVERIFY(!tab(path)->state().checkable);
        }
        QVERIFY(tab("/")->state().selected);
        tab("/search")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The page itself is checked as well as the tabs, so a tab that changes its state without
        // opening anything fails.
        QVERIFY(qobject_cast<ui::SearchView*>(shownPage(layout)));
        QVERIFY(tab("/search")->state().selected);
        QVERIFY(!tab("/")->state().selected);
        tab("/")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(qobject_cast<ui::HomeView*>(shownPage(layout)));
        // Both tabs are checked after each move: the old one has to lose the selection as the new
        // one gains it.
        QVERIFY(!tab("/search")->state().selected);
        QVERIFY(tab("/")->state().selected);
    }

    // Rendered notes read as their words: a task box as a mark and as a
    // check box named by its line, no stand-ins for pictures or table frames.
    void renderedNotesReadAsText()
    {
        ui::TaskRecord record;
        record.setTask(
            7, u"# 计划\n\n- [x] 买菜\n- [ ] 写信\n\n| 项 | 数 |\n|---|---|\n| 苹果 | 2 |\n"_s);
        record.resize(400, 400);
        record.show();
        QVERIFY(QTest::qWaitForWindowExposed(&record));
        auto& display = child<ui::MarkdownBrowser>(record, u"renderedDescription"_s);
        QAccessibleInterface* notes = QAccessible::queryAccessibleInterface(&display);
        QAccessibleTextInterface* text = notes->textInterface();
        QVERIFY(text);
        // A QTextDocument counts the separator that ends its last paragraph, so even an empty one
        // has 1 character. The readable text is one shorter.
        QCOMPARE(text->characterCount(), display.document()->characterCount() - 1);
        const QString read = text->text(0, text->characterCount());
        // Characters the document uses inside: U+FFFC stands for an embedded object, U+FDD0 and
        // U+FDD1 open and close a table frame or cell, and U+2029 ends a paragraph. None of them
        // may reach the reader.
        for (const char16_t standIn : {u'\ufffc', u'\ufdd0', u'\ufdd1', u'\u2029'}) {
            QVERIFY2(!read.contains(QChar(standIn)), qPrintable(read));
        }
        // The space after the mark may be an ordinary or a no-break one.
        QVERIFY2(read.contains(u"☑ 买菜"_s) || read.contains(u"☑\u00a0买菜"_s), qPrintable(read));
        QVERIFY(read.contains(u"苹果"_s));
        // Offsets stay the caret's: the box is where the caret stands before it.
        const int box = int(read.indexOf(u'☐'));
        // More than 0 rules out both a missing mark, which gives -1, and one at the very start,
        // where the heading should be.
        QVERIFY(box > 0);
        // The end offset is not included, so this reads exactly one character at the place found
        // in the whole text.
        QCOMPARE(text->text(box, box + 1), u"☐"_s);

        QList<QAccessibleInterface*> boxes;
        // The note may have other children too, so the boxes are picked out by role, in the order
        // of the tree.
        for (int i = 0; i < notes->childCount(); ++i) {
            if (notes->child(i)->role() == QAccessible::CheckBox) {
                boxes << notes->child(i);
            }
        }
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0]->text(QAccessible::Name), u"买菜"_s);
        QVERIFY(boxes[0]->state().checked);
        QCOMPARE(boxes[1]->text(QAccessible::Name), u"写信"_s);
        QVERIFY(!boxes[1]->state().checked);
        QVERIFY(boxes[1]->rect().intersects(notes->rect()));
        // The second box is also the second child, so the task boxes come before any other
        // children.
        QCOMPARE(notes->indexOfChild(boxes[1]), 1);

        // Made after setTask(), so the only change it can count is the one from the action.
        QSignalSpy changed(&record, &ui::TaskRecord::contentChanged);
        boxes[1]->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(changed.size(), 1);
        // The signal's first argument is the note's source, in which the second task must now be
        // ticked.
        QVERIFY(changed.first().first().toString().contains(u"- [x] 写信"_s));
        // The node fetched before the change still answers, and with the new state.
        QVERIFY(boxes[1]->state().checked);
    }

    // An empty table says so, as it shows.
    void emptyTablesSayWhatTheyShow()
    {
        // Built without the records, so both tables are empty; the row count below makes sure of
        // it.
        Window w(false);
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // The expected texts say that there are no to-dos and no schedule entries yet.
        for (const auto& [name, said] : {std::pair{u"todoTable"_s, u"暂无待办"_s},
                                         std::pair{u"scheduleTable"_s, u"暂无日程"_s}}) {
            auto& view = w.find<ui::TodayTable>(name);
            QCOMPARE(view.model()->rowCount(), 0);
            QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
            QStringList read;
            // The text may belong to any node below the table, so the whole subtree is read.
            // Invisible nodes are left out, as a message that is not shown does not count.
            accessibletree::walk(table, [&](QAccessibleInterface& node) {
                if (!node.state().invisible) {
                    read << node.text(QAccessible::Name);
                }
            });
            QVERIFY2(read.contains(said), qPrintable(read.join(u'|')));
        }
    }

    // The sequence strip is a progress bar with a part for each step.
    void sequenceStripShowsItsSteps()
    {
        ui::SequenceProgress strip;
        // Each step is a flag for its kind and a length in minutes: 25 + 5 + 25 + 15 = 70 in all.
        strip.setSteps({{true, 25}, {false, 5}, {true, 25}, {false, 15}});
        // Counted from 0, so this is the third step, with two already over.
        strip.setCurrent(2);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&strip);
        QCOMPARE(node->role(), QAccessible::ProgressBar);
        QVERIFY(!node->text(QAccessible::Name).isEmpty());
        QVERIFY(node->valueInterface());
        // The steps before the current one make 25 + 5 = 30 of 70 minutes, about 42.9 percent;
        // progress goes by time and not by the number of steps, which would give 50.
        QCOMPARE(node->valueInterface()->currentValue().toDouble(), 100.0 * 30 / 70);
        QCOMPARE(node->childCount(), 4);
        // A part's name includes its minutes: 5 for the second step, 25 for the third.
        QVERIFY(node->child(1)->text(QAccessible::Name).contains(u'5'));
        QVERIFY(node->child(2)->text(QAccessible::Name).contains(u"25"_s));
        QVERIFY(node->child(0)->text(QAccessible::Name) != node->child(1)->text(QAccessible::Name));
        QVERIFY(node->child(2)->rect().intersects(node->rect()));
    }
};

HOURBLOOM_TEST_MAIN(TestAccessibleActions, QApplication)
#include "TestAccessibleActions.moc"
