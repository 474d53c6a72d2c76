#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FindChild.h"
#include "StoredText.h"
#include "TestMain.h"
#include "TimeZone.h"
#include "core/activities/NewActivities.h"
#include "core/shell/FinishWatch.h"
#include "core/shell/HomePage.h"
#include "core/shell/HomeWidths.h"
#include "core/shell/MidnightWatch.h"
#include "core/store/SettingsStore.h"
#include "core/today/TaskService.h"
#include "ui/common/Theme.h"
#include "ui/dayplan/TimeBlocks.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/MessageBubble.h"
#include "ui/shell/HomeView.h"
#include "ui/shell/PanelResizer.h"
#include "ui/today/HintBubble.h"
#include "ui/today/IdleSky.h"
#include "ui/today/PillLabel.h"
#include "ui/today/PomoBadge.h"
#include "ui/today/TodayHeader.h"
#include "ui/today/TodayTable.h"
#include "ui/today/TodayTableModel.h"
#include "ui/today/TodayView.h"
#include "ui/today/TodoDelegate.h"
#include "ui/today/TodoTableModel.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

using Column = TodayTableModel::Column;

// The home page in a window of its own, on a day in Berlin.
struct Home
{
    const ScopedTimeZone zone{"Europe/Berlin"};
    ContextFixture fixture{at("2026-12-15T10:00:00+01:00")};
    HomePage* page = nullptr;
    std::unique_ptr<HomeView> view;

    Home()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        auto built = std::make_unique<HomePage>(*fixture.context);
        page = built.get();
        view = std::make_unique<HomeView>(*fixture.context, std::move(built));
        view->resize(1000, 570);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Animations play only in the active window.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
    }
    HomePage& home() const { return *page; }
    TodayView& today() const { return child<TodayView>(*view); }
    TodayHeader& header() const { return child<TodayHeader>(*view); }
    QWidget& part(const char* name) const
    {
        return child<QWidget>(*view, QString::fromLatin1(name));
    }
    SettingsStore& settings() const { return fixture.context->settings(); }
    TodayTable& todos() const { return child<TodayTable>(today(), QStringLiteral("todoTable")); }
    TodayTable& schedules() const
    {
        return child<TodayTable>(today(), QStringLiteral("scheduleTable"));
    }

    // A to-do picked into today with its estimate; its todo's id.
    qint64 pick(const QString& title, const QString& estimate, qint64 priority = 0)
    {
        Activity a = newactivity::todo(*fixture.clock, fixture.context->ids());
        a.title.set(title);
        a.estPomoI.set(estimate);
        const qint64 activity = *a.id;
        home().lists().act(&ActivityOperations::addActivity, std::move(a));
        fixture.clock->advanceMs(1000);
        home().lists().act(&ActivityOperations::pickActivityTodo, activity);
        fixture.clock->advanceMs(1000);
        const qint64 todo = *home().lists().todos().last().id;
        if (priority > 0) {
            home().lists().act(&ActivityOperations::updateTodoPriority, todo, priority);
        }
        return todo;
    }
    const Todo& todo(qint64 id) const
    {
        for (const Todo& t : home().lists().todos()) {
            if (t.id.optional() == id) {
                return t;
            }
        }
        qFatal("no todo");
    }
    QRect cell(TodayTable& table, qint64 id, int column) const
    {
        const int row = rowsOf(table).rowOf(id);
        return table.visualRect(table.model()->index(row, column));
    }
    // The message the tables show now ("" when none shows).
    QString bubble() const
    {
        auto* shown = view->findChild<MessageBubble*>(QStringLiteral("todayMessage"));
        return shown && shown->isVisible() ? shown->text() : QString();
    }
    PillLabel& date() const { return child<PillLabel>(header(), QStringLiteral("displayDate")); }

    static TodayTableModel& rowsOf(const TodayTable& table)
    {
        return static_cast<TodayTableModel&>(*table.model());
    }
};

// The colour the date's pill is painted in, left of its text.
QString pillColor(PillLabel& date)
{
    const QImage shot = date.grab().toImage();
    return shot.pixelColor(int(3 * shot.devicePixelRatio()), shot.height() / 2)
        .name(QColor::HexArgb);
}

// As a real double-click arrives: a click, then the double-click in its place.
void doubleClick(QWidget* target, QPoint at)
{
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    QTest::mouseDClick(target, Qt::LeftButton, {}, at);
}

void drag(QWidget* handle, QPoint by)
{
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), handle->mapToGlobal(QPointF(from + by)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + by);
}

} // namespace

class TestHomeView final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    // The header's export button writes the day where the person chooses,
    // and nothing when they cancel.
    void theDayIsExportedFromItsHeader_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    void theDayIsExportedFromItsHeader()
    {
        QFETCH(bool, accepted);
        Home h;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("today.ics"));
        QString suggested;
        h.view->setExportPathChooser([&](const QString& offered) {
            suggested = offered;
            return accepted ? path : QString();
        });
        QTest::mouseClick(&h.header().exportButton(), Qt::LeftButton);
        QVERIFY2(suggested.endsWith(QStringLiteral("hourbloom-2026-12-15.ics")),
                 qPrintable(suggested));
        QCOMPARE(QFile::exists(path), accepted);
        if (accepted) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().startsWith("BEGIN:VCALENDAR"));
        }
    }

    void panelsFollowTheSettings()
    {
        Home h;
        // 100 is below what the timeline needs: the panel is as narrow as it holds it whole.
        QCOMPARE(child<TimeBlocks>(h.part("schedulePanel"), QStringLiteral("timeBlocks")).width(),
                 TimelineGeometry::fullWidth());
        QCOMPARE(h.part("activityPanel").width(), 300);
        QCOMPARE(h.part("todayPanel").height(), 300);

        h.settings().set(&Settings::setPanelShown, Settings::Panel::Task, false);
        QTRY_VERIFY(h.part("todayPanel").height() > 500);     // the whole height
        QCOMPARE(h.settings().settings().topHeight(), 300.0); // kept for its return
        h.settings().set(&Settings::setPanelShown, Settings::Panel::Task, true);
        QTRY_COMPARE(h.part("todayPanel").height(), 300);

        // Alone, the middle column is centred and at most 900 wide.
        h.settings().set(&Settings::setPanelShown, Settings::Panel::Schedule, false);
        h.settings().set(&Settings::setPanelShown, Settings::Panel::Activity, false);
        QTRY_COMPARE(h.part("middleColumn").width(), HomeView::maxLoneColumnWidth);
        QCOMPARE(h.part("middleColumn").x(), 50);
        QVERIFY(!h.part("schedulePanel").isVisible() && !h.part("rightResizer").isVisible());
    }

    // The sheet gives way on narrow windows before the day's tables lose a
    // column, and takes extra width first on wide ones, until it is dragged.
    void theSheetSharesTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("sheet"); // 0: given way, to what the middle leaves
        QTest::newRow("narrow") << 800 << 300 << 0;
        QTest::newRow("usual") << 1000 << 300 << 300;
        QTest::newRow("wide") << 1600 << 300 << homewidths::grownSheet;
        QTest::newRow("wide, a width chosen") << 1600 << 260 << 260;
        QTest::newRow("narrow, a width chosen") << 800 << 500 << 0;
    }
    void theSheetSharesTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, stored);
        Home h;
        h.pick(QStringLiteral("A title long enough to be cut somewhere"), QStringLiteral("3"));
        h.settings().set(&Settings::setRightWidth, stored);
        h.view->resize(width, 570);
        QTRY_COMPARE(h.view->width(), width);
        QFETCH(int, sheet);
        const int shown = h.part("activityPanel").width();
        if (sheet > 0) {
            QCOMPARE(shown, sheet);
        } else {
            // Narrower than asked, never below its bar of buttons, the middle at its minimum.
            QVERIFY(shown < stored);
            QVERIFY(shown >= homewidths::sheetContent);
            QTRY_VERIFY(h.part("middleColumn").width() >= homewidths::minMiddle);
        }
        // Every column of the day's tables in sight: nothing to scroll sideways to.
        QTRY_COMPARE(h.todos().horizontalScrollBar()->maximum(), 0);
    }

    void handlesResizeWithinTheirRanges_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<double>("stored");
        QTest::newRow("left, wider") << "left" << QPoint(150, 0) << "leftWidth" << 250.0;
        QTest::newRow("left, up to 400") << "left" << QPoint(900, 0) << "leftWidth" << 400.0;
        QTest::newRow("left, down to 60") << "left" << QPoint(-300, 0) << "leftWidth" << 60.0;
        // The right handle works the other way: left makes the sheet wider.
        QTest::newRow("right, 100 to the left")
            << "right" << QPoint(-100, 0) << "rightWidth" << 400.0;
        QTest::newRow("right, down to 50") << "right" << QPoint(600, 0) << "rightWidth" << 50.0;
        QTest::newRow("top, down") << "top" << QPoint(0, 80) << "topHeight" << 380.0;
        QTest::newRow("top, up to 0") << "top" << QPoint(0, -900) << "topHeight" << 0.0;
    }
    void handlesResizeWithinTheirRanges()
    {
        QFETCH(QString, handle);
        QFETCH(QPoint, by);
        QFETCH(QString, setting);
        QFETCH(double, stored);
        Home h;
        auto& resizer = child<PanelResizer>(*h.view, handle + QStringLiteral("Resizer"));
        drag(&resizer, by);
        QCOMPARE(h.settings().record().value(setting).toDouble(), stored);
        if (handle == u"right") {
            QCOMPARE(h.part("activityPanel").width(), std::max(homewidths::minSheet, int(stored)));
        }
        // The handle is a control of its own: named, and moved by the keys too.
        QVERIFY(!resizer.accessibleName().isEmpty());
        QCOMPARE(resizer.cursor().shape(),
                 handle == u"top" ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    }

    // Ranks typed into the badge's editor, as a user would.
    // The header says when today's plan ends, while today is shown; what
    // does not fit before the timetable ends turns it red.
    void theHeaderForecastsTheEnd()
    {
        Home h;
        QLabel& finish = child<QLabel>(h.header(), QStringLiteral("finishForecast"));
        QVERIFY(!finish.isVisible()); // nothing planned yet
        const qint64 todo = h.pick(QStringLiteral("写周报"), QStringLiteral("3"));
        QVERIFY(finish.isVisible());
        // At 10:00 the next segments begin at 10:30: three pomodoros end at 11:55.
        QCOMPARE(finish.text(), QStringLiteral("预计完成 11:55"));

        // Ticking a pomodoro leaves one less to lay out.
        h.home().lists().act(&ActivityOperations::updateTodoPomo, todo, QList<qint64>{1});
        QCOMPARE(finish.text(), QStringLiteral("预计完成 11:25"));

        h.home().navigation().navigateDate(QStringLiteral("next"));
        QVERIFY(!finish.isVisible());
        h.home().navigation().navigateDate(QStringLiteral("today"));
        QVERIFY(finish.isVisible());

        // Late in the evening nothing fits any more; the minute's look notices.
        h.fixture.clock->advanceMs(12 * 3600'000);
        child<FinishWatch>(*h.view).refresh();
        QCOMPARE(finish.text(), QStringLiteral("2 个番茄今天排不下"));
        QVERIFY(finish.styleSheet().contains(cssColor(u"--color-red")));
    }

    void prioritiesAreTypedAndPacked()
    {
        Home h;
        const qint64 a = h.pick(QStringLiteral("a"), QStringLiteral("1"), 1);
        const qint64 b = h.pick(QStringLiteral("b"), QStringLiteral("1"), 2);
        const qint64 c = h.pick(QStringLiteral("c"), QStringLiteral("1"), 3);
        QCOMPARE(h.todo(c).priority.valueOr(0), 3);

        QTest::mouseClick(h.todos().viewport(), Qt::LeftButton, {},
                          h.cell(h.todos(), a, Column::PriorityOrMinutesColumn).center());
        QPointer<QSpinBox> editor = h.todos().findChild<QSpinBox*>();
        QVERIFY(editor && editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("3"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(*h.todo(a).priority, 2);
        QCOMPARE(*h.todo(b).priority, 1);
        QCOMPARE(*h.todo(c).priority, 3);
        QCOMPARE(h.bubble(), QStringLiteral("优先级已更新"));
        // The table follows: b is first now.
        QCOMPARE(Home::rowsOf(h.todos()).rowOf(b), 0);

        // A done todo's rank is taken.
        h.home().lists().act(&ActivityOperations::updateTodoStatus, b, true);
        QTest::mouseClick(h.todos().viewport(), Qt::LeftButton, {},
                          h.cell(h.todos(), c, Column::PriorityOrMinutesColumn).center());
        editor = h.todos().findChild<QSpinBox*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(h.bubble(), QStringLiteral("该优先级已被占用"));
        QCOMPARE(*h.todo(c).priority, 3);
    }

    void boxesAndButtons()
    {
        Home h;
        const qint64 id = h.pick(QStringLiteral("读论文"), QStringLiteral("4"));
        TodayTable& table = h.todos();
        auto* delegate = qobject_cast<TodoDelegate*>(table.itemDelegate());
        QVERIFY(delegate);
        const QRect pomodoros = h.cell(table, id, Column::PomodorosOrPlaceColumn);
        const TodoDelegate::PomodoroCell cell = delegate->layOutPomodoros(h.todo(id), pomodoros);
        QCOMPARE(cell.boxes.size(), 4);
        PomoBadge& badge = child<PomoBadge>(h.header(), QStringLiteral("pomodoroBadge"));
        QCOMPARE(badge.text(), QStringLiteral("🍅0/0"));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.boxes[2].rect.center());
        QCOMPARE(*h.todo(id).realPomo, QList<qint64>{3});
        // The day's count and the all-time count follow the ticks.
        QCOMPARE(badge.text(), QStringLiteral("🍅3/3"));
        // A box once ticked keeps the todo: cancelling and returning are gone.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.boxes[0].rect.center());
        QCOMPARE(*h.todo(id).realPomo, QList<qint64>{0});
        // The click selected the row, its task record (none) and its activity.
        QCOMPARE(h.home().selection().selectedRowId(), std::optional<qint64>(id));
        QCOMPARE(h.home().selection().selectedActivityId(), h.todo(id).activityId.optional());

        // Ticking the done box finishes the todo and its activity.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                          h.cell(table, id, Column::DoneColumn).center());
        QCOMPARE(*h.todo(id).status, ActivityStatus::Done);
        QVERIFY(h.todo(id).doneTime.has());
    }

    void trackingATodo()
    {
        Home h;
        const qint64 id = h.pick(QStringLiteral("写作"), QStringLiteral("2"));
        const QRect actions = h.cell(h.todos(), id, Column::ActionsColumn);
        // Four buttons, the first is "追踪任务".
        QTest::mouseClick(h.todos().viewport(), Qt::LeftButton, {},
                          QPoint(actions.right() - 2 - 4 * 17 + 8, actions.center().y()));
        QVERIFY(h.todo(id).taskId.has());
        QCOMPARE(h.home().selection().selectedTaskId(), h.todo(id).taskId.optional());
        QCOMPARE(h.bubble(), QStringLiteral("完成任务转换"));
        QVERIFY(h.fixture.context->tasks().getTask(*h.todo(id).taskId));
    }

    void editorsTakeValidTimesAndTitles_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a title") << int(Column::TitleColumn) << "  新标题 "
                                 << "新标题";
        QTest::newRow("an empty title is dropped") << int(Column::TitleColumn) << "  "
                                                   << "旧标题";
        QTest::newRow("a done time") << int(Column::EndColumn) << "09:30"
                                     << "09:30";
        QTest::newRow("24:00 is the next midnight") << int(Column::EndColumn) << "24:00"
                                                    << "00:00";
        QTest::newRow("one hour digit is not a time") << int(Column::EndColumn) << "7:05"
                                                      << "-";
        QTest::newRow("minute 60") << int(Column::EndColumn) << "12:60"
                                   << "-";
        QTest::newRow("a start time") << int(Column::StartColumn) << "08:15"
                                      << "08:15";
    }
    void editorsTakeValidTimesAndTitles()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        Home h;
        const qint64 id = h.pick(QStringLiteral("旧标题"), QStringLiteral("1"));
        TodayTable& table = h.todos();
        doubleClick(table.viewport(), h.cell(table, id, column).center());
        // The editor goes once it committed.
        QPointer<QLineEdit> editor = table.findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        editor->setText(typed); // typed text beyond ASCII
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!editor || !editor->isVisible());
        const int row = Home::rowsOf(table).rowOf(id);
        QTEST(table.model()->index(row, column).data().toString(), "shown");
    }

    void escapeLeavesTheTitle()
    {
        Home h;
        const qint64 id = h.pick(QStringLiteral("留着"), QStringLiteral("1"));
        TodayTable& table = h.todos();
        doubleClick(table.viewport(), h.cell(table, id, Column::TitleColumn).center());
        QPointer<QLineEdit> editor = table.findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("不要"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!editor || !editor->isVisible());
        QCOMPARE(*h.todo(id).activityTitle, QStringLiteral("留着"));
    }

    void theTablesWorkFromTheKeyboard()
    {
        Home h;
        const qint64 first = h.pick(QStringLiteral("一"), QStringLiteral("1"), 1);
        const qint64 second = h.pick(QStringLiteral("二"), QStringLiteral("1"), 2);
        TodayTable& table = h.todos();
        table.setFocus();
        table.setCurrentIndex(table.model()->index(0, Column::TitleColumn));
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(h.home().selection().selectedRowId(), std::optional<qint64>(second));
        QTest::keyClick(&table, Qt::Key_Space);
        QCOMPARE(*h.todo(second).status, ActivityStatus::Done);
        QTest::keyClick(&table, Qt::Key_Up);
        QTest::keyClick(&table, Qt::Key_F2);
        QPointer<QLineEdit> editor = table.findChild<QLineEdit*>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("一"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(*h.todo(first).status, ActivityStatus::Ongoing);
    }

    void theHeaderMovesTheDay()
    {
        Home h;
        const qint64 id = h.pick(QStringLiteral("今天的"), QStringLiteral("1"));
        TodayHeader& header = h.header();
        PillLabel& date = h.date();
        QLineEdit& field = child<QLineEdit>(header, QStringLiteral("dateField"));
        QCOMPARE(date.text(), QStringLiteral("2026-12-15 Tue w50"));
        QVERIFY(!header.previousButton().accessibleName().isEmpty());
        h.home().selection().selectRow(id);
        QTest::mouseClick(&header.previousButton(), Qt::LeftButton);
        QCOMPARE(date.text(), QStringLiteral("2026-12-14 Mon w50"));
        QCOMPARE(pillColor(date), themeColor(u"--color-blue-light").name(QColor::HexArgb));
        QCOMPARE(h.todos().model()->rowCount(), 0);
        QCOMPARE(h.home().selection().selectedRowId(), std::nullopt);
        // Enter in the empty field goes back to today; a typed date goes there.
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(h.todos().model()->rowCount(), 1);
        QTest::keyClicks(&field, QStringLiteral("2026-12-20"));
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(date.text(), QStringLiteral("2026-12-20 Sun w50"));
        QVERIFY(field.text().isEmpty());
        QCOMPARE(pillColor(date), themeColor(u"--color-red-light").name(QColor::HexArgb));
    }

    // The window comes back the next morning: what was left open is delayed.
    void aNewDayIsNoticedWhenTheWindowComesBack()
    {
        Home h;
        const qint64 id = h.pick(QStringLiteral("没做完"), QStringLiteral("1"));
        h.fixture.clock->setNowMs(at("2026-12-16T08:00:00+01:00"));
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(h.view.get(), &activate);
        QCOMPARE(*h.todo(id).status, ActivityStatus::Delayed);
        // Still on the day it was showing, now an earlier day.
        QCOMPARE(h.date().text(), QStringLiteral("2026-12-15 Tue w50"));
    }

    // Midnight passes while the window stays open and focused.
    void midnightIsNoticedWithoutTheWindowMoving()
    {
        Home h;
        const qint64 id = h.pick(QStringLiteral("没做完"), QStringLiteral("1"));
        MidnightWatch& watch = child<MidnightWatch>(*h.view);
        QVERIFY(watch.isRunning());
        // Armed for a second past midnight, whenever the page was shown.
        const qint64 toMidnight = at("2026-12-16T00:00:00+01:00") - h.fixture.clock->nowMs();
        QVERIFY(std::abs(watch.armedForMs() - (toMidnight + 1000)) < 2000);
        watch.look();
        QCOMPARE(*h.todo(id).status, ActivityStatus::Ongoing);
        // The wall clock is set forward an hour: the timer is set again.
        h.fixture.clock->advanceMs(3'600'000);
        watch.look();
        QVERIFY(std::abs(watch.armedForMs() - (toMidnight - 3'600'000 + 1000)) < 2000);
        // The machine slept past midnight.
        h.fixture.clock->setNowMs(at("2026-12-16T00:00:05+01:00"));
        watch.look();
        QCOMPARE(*h.todo(id).status, ActivityStatus::Delayed);
        // Hidden, it waits: showing the page looks again anyway.
        h.view->hide();
        QVERIFY(!watch.isRunning());
    }

    void cloudsCostNothingOutOfSight()
    {
        Home h;
        Activity idle = newactivity::idlePeriod(*h.fixture.clock, h.fixture.context->ids());
        idle.title.set(QStringLiteral("午休"));
        idle.dueRange.set(DueRange{at("2026-12-15T12:30:00+01:00"), QStringLiteral("30")});
        h.home().lists().act(&ActivityOperations::addActivity, idle);
        IdleSky& sky = child<IdleSky>(h.today());
        QTRY_VERIFY(sky.isRunning());
        h.view->hide();
        QTRY_VERIFY(!sky.isRunning());
        h.view->show();
        QApplication::setActiveWindow(h.view.get());
        QTRY_VERIFY(sky.isRunning());
    }

    // On an empty store the today panel says how a day goes; its example
    // fills the day, and its close button puts it away for good.
    void aNewcomerIsShownTheWayIn()
    {
        Home h;
        QWidget& card = h.part("welcomeCard");
        QVERIFY(card.isVisible());
        QVERIFY(child<QLabel>(card, QStringLiteral("welcomeSteps")).text().contains(u"Wind up"));
        QTest::mouseClick(&child<QPushButton>(card, QStringLiteral("loadExample")), Qt::LeftButton);
        QTRY_VERIFY(!card.isVisible());
        QCOMPARE(h.todos().model()->rowCount(), 2);
        QCOMPARE(h.schedules().model()->rowCount(), 1);
        // Deleting the example brings the card back: nothing is planned again.
        const QList<Activity> examples = h.home().lists().activities();
        for (const Activity& a : examples) {
            h.home().lists().act(&ActivityOperations::deleteActivity, *a.id);
        }
        QTRY_VERIFY(card.isVisible());

        QTest::mouseClick(&child<QPushButton>(card, QStringLiteral("closeWelcome")),
                          Qt::LeftButton);
        QVERIFY(!card.isVisible());
        QVERIFY(h.settings().settings().welcomeClosed());
    }

    // "双击编辑" waits for the pointer to rest on a title, and leaves with it.
    void theEditHintWaitsLikeATooltip()
    {
        Home h;
        h.pick(QStringLiteral("写周报"), QStringLiteral("1"));
        TodayTable& table = h.todos();
        QWidget* cells = table.viewport();
        const QRect title = table.visualRect(table.model()->index(0, Column::TitleColumn));
        const auto hover = [cells](QPoint at) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), cells->mapToGlobal(QPointF(at)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(cells, &move);
        };
        const auto shown = [&h] {
            const auto* hint = h.view->findChild<HintBubble*>();
            return hint && hint->isVisible();
        };
        hover(title.center());
        QVERIFY(!shown()); // not at once, as a tooltip
        QTRY_VERIFY(shown());
        // Off the titles it goes at once, and leaving the rows for the header too.
        hover(QPoint(title.center().x(), title.bottom() + 40));
        QVERIFY(!shown());
        hover(title.center());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(cells, &leave);
        QTest::mouseClick(table.horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(title.center().x(), 5));
        QVERIFY(!shown());
    }

    // The header keeps its date whole and its parts apart at any width a
    // window is used at: the finish time moves under the row first, then the
    // weekday and week go.
    void theHeaderFitsItsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("weekday");
        QTest::addColumn<bool>("finishBeside");
        QTest::addColumn<bool>("badgeBeside");
        // The badge goes down beside the finish time before the date is cut.
        QTest::newRow("narrowest") << 340 << false << false << false;
        // 380 before the export button: room for the badge beside the short date.
        QTest::newRow("narrow") << 406 << false << false << true;
        QTest::newRow("medium") << 500 << true << false << true;
        QTest::newRow("wide") << 900 << true << true << true;
    }
    void theHeaderFitsItsWidth()
    {
        QFETCH(int, width);
        Home h;
        h.pick(QStringLiteral("写周报"), QStringLiteral("2"));
        TodayHeader header(h.home().dates(), h.fixture.context->pomo());
        header.setForecast(segments::FinishForecast{at("2026-12-15T11:25:00+01:00"), 0, 2});
        header.resize(width, header.sizeHint().height());
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QTRY_COMPARE(header.width(), width);
        QCoreApplication::processEvents();
        // As the page's layout does: the height follows the rows it now has.
        header.resize(width, header.sizeHint().height());
        QCoreApplication::processEvents();
        QLabel& date = child<PillLabel>(header, QStringLiteral("displayDate"));
        QFETCH(bool, weekday);
        QCOMPARE(date.text(),
                 weekday ? QStringLiteral("2026-12-15 Tue w50") : QStringLiteral("2026-12-15"));
        QCOMPARE(date.toolTip(), weekday ? QString() : QStringLiteral("2026-12-15 Tue w50"));
        QLabel& finish = child<QLabel>(header, QStringLiteral("finishForecast"));
        QVERIFY(finish.isVisible());
        QFETCH(bool, finishBeside);
        QCOMPARE(finish.y() < date.geometry().bottom(), finishBeside);
        QFETCH(bool, badgeBeside);
        QCOMPARE(child<PomoBadge>(header, QStringLiteral("pomodoroBadge")).y() <
                     date.geometry().bottom(),
                 badgeBeside);
        // Every part is whole, and none covers another.
        const QList<QWidget*> parts{&date,
                                    &child<PomoBadge>(header, QStringLiteral("pomodoroBadge")),
                                    &child<QLineEdit>(header, QStringLiteral("dateField")),
                                    &header.previousButton(),
                                    &header.nextButton(),
                                    &finish};
        for (const QWidget* part : parts) {
            QVERIFY2(header.rect().contains(part->geometry()),
                     qPrintable(part->objectName() + u" is cut"));
            QVERIFY2(part->width() >= std::min(part->sizeHint().width(), part->maximumWidth()),
                     qPrintable(part->objectName() + u" is squeezed"));
        }
        QVERIFY(date.width() >= date.fontMetrics().horizontalAdvance(date.text()));
        QVERIFY(finish.width() >= finish.fontMetrics().horizontalAdvance(finish.text()));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            for (qsizetype j = i + 1; j < parts.size(); ++j) {
                QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                         qPrintable(parts[i]->objectName() + u" covers " + parts[j]->objectName()));
            }
        }
    }
};

HOURBLOOM_TEST_MAIN(TestHomeView, QApplication)
#include "TestHomeView.moc"
