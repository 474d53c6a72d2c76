/*
 * Drives the whole main window as a user would, with clicks, drags and keys, and checks the pages,
 * the settings, the store and the calls made to the window manager. A fake stands in for the
 * window manager and writes down each request as text, such as "size 221x140"; take() hands over
 * what was noted since the last take, so tests call it just before an action to drop older
 * requests. Time comes from the fixture's clock, which a test moves on by hand. Switching to or
 * from mini mode finishes later in the event loop, so each switch is followed by a wait for
 * windowModeSettled before its requests are compared.
 */
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FakeWindowOperations.h"
#include "FindChild.h"
#include "StoredText.h"
#include "TestMain.h"
#include "core/activities/NewActivities.h"
#include "core/shell/HomePage.h"
#include "core/store/SettingsStore.h"
#include "core/store/StorageKeys.h"
#include "core/timer/TimerEngine.h"
#include "ui/review/StatisticView.h"
#include "ui/settings/SettingView.h"
#include "ui/shell/DraggablePanel.h"
#include "ui/shell/HelpView.h"
#include "ui/shell/HomeView.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ViewButton.h"
#include "ui/timer/PomodoroView.h"
#include "ui/today/PillLabel.h"
#include "ui/today/TodayHeader.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// A main window on a fake window manager.
struct Window
{
    // Declared before the window, so destroyed after it: the main window is built on this
    // fixture's context.
    ContextFixture fixture;
    // Not owned: the fake belongs to the main window, which receives it from the factory below, so
    // this pointer is of use only while that window lives.
    FakeWindowOperations* operations = nullptr;
    std::unique_ptr<MainWindow> window;

    // `before` fills the store before the window reads it.
    explicit Window(const std::function<void(ContextFixture&)>& before = {})
    {
        if (before) {
            before(fixture);
        }
        // The factory keeps `this` to fill in `operations`, so a Window has to stay at the address
        // where it was built.
        window = std::make_unique<MainWindow>(*fixture.context, [this](QWidget& widget) {
            auto fake = std::make_unique<FakeWindowOperations>(widget);
            operations = fake.get();
            return fake;
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    MainLayout& layout() const { return window->mainLayout(); }
    QWidget& header() const { return child<QWidget>(layout(), QStringLiteral("header")); }
    QPushButton& tab(const char* path) const
    {
        // The path is part of the object name, slash included: tab("/help") looks for
        // "pageTab/help".
        return child<QPushButton>(layout(), QStringLiteral("pageTab") + QLatin1String(path));
    }
    ViewButton& viewButton(const QString& key) const { return child<ViewButton>(layout(), key); }
    DraggablePanel& floatingPanel() const
    {
        return child<DraggablePanel>(layout(), QStringLiteral("floatingPanel"));
    }
    // The same kind of view is used twice under different names: "floatingTimer" in the floating
    // panel and "miniTimer" in mini mode.
    PomodoroView& timer(const char* name) const
    {
        return child<PomodoroView>(layout(), QString::fromLatin1(name));
    }
    SettingsStore& settings() const { return fixture.context->settings(); }

    // Runs one switch between the modes to its end.
    void settle()
    {
        // The spy starts listening here, after the switch was begun, so call this right after the
        // action, before anything else runs the event loop; a signal sent earlier is missed and
        // the wait runs out after two seconds. A failed check leaves this helper but not the test
        // that called it.
        QSignalSpy settled(&layout(), &MainLayout::windowModeSettled);
        QVERIFY(settled.wait(2000));
    }
};

// Presses at `from`, moves by `by` and releases, in the target's own coordinates. The move event
// is built by hand so that it carries the left button as held, which is how a widget tells a drag
// from a plain move. The global position is worked out before the event is sent, while the target
// is still in its old place.
void drag(QWidget* target, QPoint from, QPoint by)
{
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), target->mapToGlobal(QPointF(from + by)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, from + by);
}

} // namespace

// Each test makes its own context and window, so settings, store and clock start afresh and the
// order of the tests does not matter.
class TestMainLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void headerMenuAndPages()
    {
        Window w;
        QCOMPARE(w.header().height(), 30);
        QCOMPARE(w.tab("/").text(), QStringLiteral("首页"));
        QCOMPARE(w.tab("/help").text(), QStringLiteral("帮助"));
        QCOMPARE(w.tab("/search").text(), QStringLiteral("搜索"));
        QTest::mouseClick(&w.tab("/help"), Qt::LeftButton);
        QVERIFY(qobject_cast<HelpView*>(shownPage(w.layout())));
        QVERIFY(w.tab("/help").isChecked());
        QVERIFY(!w.tab("/").isChecked());
        // Pages without a menu entry open by their path.
        QVERIFY(w.layout().openPath(QStringLiteral("statistics")));
        QVERIFY(qobject_cast<StatisticView*>(shownPage(w.layout())));
        // Paths work with and without the leading slash, as the two calls here show.
        QVERIFY(w.layout().openPath(QStringLiteral("/settings")));
        // The expected warning has to be announced before the call that logs it; if it does not
        // come, the test fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No page at")));
        QVERIFY(!w.layout().openPath(QStringLiteral("nowhere")));
        // A path that leads nowhere returns false and leaves the page that was open, here the
        // settings.
        QVERIFY(qobject_cast<SettingView*>(shownPage(w.layout())));
    }

    // The settings and, from them, the statistics are where a desktop user looks.
    void theGearKeyAndSettingsPageLeadOn()
    {
        Window w;
        ViewButton& gear = w.viewButton(QStringLiteral("settings"));
        QCOMPARE(gear.accessibleName(), QStringLiteral("设置"));
        QVERIFY(gear.toolTip().startsWith(QStringLiteral("设置 (Ctrl+")));
        // Compares the buttons' edges: the gear must begin to the right of where the activity
        // button ends.
        QVERIFY(gear.geometry().left() >
                w.viewButton(QStringLiteral("activity")).geometry().right());
        QTest::mouseClick(&gear, Qt::LeftButton);
        auto* settings = qobject_cast<SettingView*>(shownPage(w.layout()));
        QVERIFY(settings);
        QTest::mouseClick(&child<QPushButton>(*settings, QStringLiteral("openStatistics")),
                          Qt::LeftButton);
        QVERIFY(qobject_cast<StatisticView*>(shownPage(w.layout())));

        // Back to the home page first, so that the key below has a change to make: the settings
        // page was already reached once by mouse.
        w.layout().openPath(QStringLiteral("/"));
        w.window->activateWindow();
        // Qt answers a window's shortcut while that window is active, so the key has to wait for
        // this.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        QTest::keyClick(w.window.get(), Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(qobject_cast<SettingView*>(shownPage(w.layout())));
    }

    void viewButtons_data()
    {
        // One row for each button: its object name, the setting it switches, and its accessible
        // name, which is also how its tooltip begins for the four panels.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("pomodoro") << QStringLiteral("pomodoro") << QStringLiteral("showPomodoro")
                                  << QStringLiteral("切换番茄钟视图");
        QTest::newRow("schedule") << QStringLiteral("schedule") << QStringLiteral("showSchedule")
                                  << QStringLiteral("切换日程视图");
        QTest::newRow("today") << QStringLiteral("today") << QStringLiteral("showToday")
                               << QStringLiteral("切换今日视图");
        QTest::newRow("task") << QStringLiteral("task") << QStringLiteral("showTask")
                              << QStringLiteral("切换执行视图");
        QTest::newRow("activity") << QStringLiteral("activity") << QStringLiteral("showActivity")
                                  << QStringLiteral("切换活动视图");
    }
    void viewButtons()
    {
        QFETCH(QString, key);
        QFETCH(QString, setting);
        Window w;
        ViewButton* button = &w.viewButton(key);
        QTEST(button->accessibleName(), "tooltip");
        // The four panels' tooltips name their shortcuts, Ctrl with 1 to 4.
        const bool panel = key != u"pomodoro";
        // Compared with `panel` rather than just verified, so the pomodoro button is checked for
        // the opposite: its tooltip must not go on with a shortcut.
        QCOMPARE(button->toolTip().startsWith(button->accessibleName() + QStringLiteral(" (Ctrl+")),
                 panel);
        QVERIFY(button->property("on").toBool());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.settings().record().value(setting).toBool(), false);
        QVERIFY(!button->property("on").toBool());
        if (panel) {
            // Takes the keys out of the tooltip, so the test presses what the user is told: from
            // "name (Ctrl+1)" the part after the bracket is "Ctrl+1)", and chopping one character
            // leaves "Ctrl+1".
            const QKeySequence keys(button->toolTip().section(u'(', 1).chopped(1));
            QTest::keySequence(w.window.get(), keys);
            QCOMPARE(w.settings().record().value(setting).toBool(), true);
            // Pressed a second time to switch the panel off again. The last click below then
            // starts from off for every row, with or without a shortcut.
            QTest::keySequence(w.window.get(), keys);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.settings().record().value(setting).toBool(), true);
        QCOMPARE(w.viewButton(QStringLiteral("ontop")).toolTip(), QStringLiteral("番茄时钟置顶"));
    }

    void thePomodoroButtonLooksDisabledWhileTheTimerRuns()
    {
        Window w;
        ViewButton* button = &w.viewButton(QStringLiteral("pomodoro"));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        w.fixture.context->timer().startWorking();
        // The cursor changes at once, while the opacity takes its time, hence a direct check here
        // and a polling one below.
        QCOMPARE(button->cursor().shape(), Qt::ForbiddenCursor);
        // The look eases to half grey rather than jumping.
        QVERIFY(button->property("lookOpacity").toDouble() > 0.4);
        // Polls while the event loop runs, which the animation needs in order to move on.
        QTRY_COMPARE(button->property("lookOpacity").toDouble(), 0.4);
        w.fixture.context->timer().resetTimer();
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }

    void theFloatingPanel()
    {
        Window w;
        DraggablePanel& panel = w.floatingPanel();
        const QWidget& area = child<QWidget>(w.layout(), QStringLiteral("contentArea"));
        QVERIFY(panel.isVisible());
        // Bottom right, 20 pixels from both edges.
        QCOMPARE(panel.geometry().right() + 1, area.width() - 20);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: in an area 600
        // high, the panel's bottom() is 579 and its edge 580, which is 600 - 20.
        QCOMPARE(panel.geometry().bottom() + 1, area.height() - 20);
        const QPoint start = panel.pos();

        // Four pixels count as a shaky click and move nothing. Six count as a drag, and the panel
        // then moves by the full six, not just by what lies beyond the threshold.
        drag(&panel, QPoint(60, 60), QPoint(4, 0));
        QCOMPARE(panel.pos(), start);
        drag(&panel, QPoint(60, 60), QPoint(-6, 0));
        QCOMPARE(panel.pos(), start - QPoint(6, 0));
        // Pressing on a button inside drags too.
        PomodoroView& view = w.timer("floatingTimer");
        drag(&child<QPushButton>(view, QStringLiteral("modeToggle")), QPoint(5, 5),
             QPoint(-100, -50));
        // Both drags add up: 6 + 100 to the left and 50 up from the start.
        QCOMPARE(panel.pos(), start - QPoint(106, 50));
        // Past the right edge it stops flush with it.
        drag(&panel, QPoint(60, 60), QPoint(500, 0));
        QCOMPARE(panel.geometry().right() + 1, area.width());

        // Hiding and showing the panel must keep the place the user gave it, not send it back to
        // the corner.
        const QPoint dropped = panel.pos();
        w.settings().set(&Settings::setPanelShown, Settings::Panel::Pomodoro, false);
        QVERIFY(!panel.isVisible());
        w.settings().set(&Settings::setPanelShown, Settings::Panel::Pomodoro, true);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.pos(), dropped);
    }

    // The timer works on a to-do: the one ranked first when nothing is picked
    // out. Its title shows while the period runs; when the period ends its
    // next box is offered, and ticked only on a click.
    void aFinishedPeriodOffersToTickItsTodo()
    {
        // The to-dos are written before the window exists, as it reads them on its way up. Their
        // ids are times, a minute before the clock's now and one millisecond later. The second has
        // priority 1 against 3, so it is the one the timer should take although it is stored last;
        // it has one of its two boxes ticked.
        Window w([](ContextFixture& f) {
            const qint64 today = f.clock->nowMs() - 60'000;
            QVERIFY(f.context->store().set(
                StorageKeys::TODO,
                QStringLiteral("[{\"id\":%1,\"activityId\":1,\"activityTitle\":\"读论文\","
                               "\"estPomo\":[1],\"realPomo\":[0],\"status\":\"ongoing\","
                               "\"priority\":3,\"pomoType\":\"🍅\"},"
                               "{\"id\":%2,\"activityId\":2,\"activityTitle\":\"写周报\","
                               "\"estPomo\":[2],\"realPomo\":[1],\"status\":\"ongoing\","
                               "\"priority\":1,\"pomoType\":\"🍅\"}]")
                    .arg(today)
                    .arg(today + 1)));
        });
        // Reads the ticks from the store rather than from a widget, so a tick counts when it has
        // been saved. Index 1 is the to-do with priority 1.
        const auto ticked = [&w] {
            const QJsonArray todos =
                QJsonDocument::fromJson(
                    storedText(w.fixture.context->store(), StorageKeys::TODO).value().toUtf8())
                    .array();
            return todos.at(1).toObject().value(QStringLiteral("realPomo")).toArray();
        };
        PomodoroView& timer = w.timer("floatingTimer");
        auto& todo = child<QLabel>(timer, QStringLiteral("periodTodo"));
        auto& offer = child<QPushButton>(timer, QStringLiteral("tickOffer"));
        auto& work = child<QPushButton>(timer, QStringLiteral("workButton"));
        QVERIFY(!todo.isVisible() && !offer.isVisible());
        QTest::mouseClick(&work, Qt::LeftButton);
        QTRY_VERIFY(todo.isVisible());
        QCOMPARE(todo.text(), QStringLiteral("写周报"));

        // The period runs to its end: nothing is ticked by itself.
        w.fixture.clock->advanceMs(25 * 60'000);
        // The clock has jumped over the whole 25 minutes, but the timer notices from the event
        // loop, so the offer is polled for.
        QTRY_VERIFY(offer.isVisible());
        QVERIFY(!todo.isVisible());
        QCOMPARE(offer.text(), QStringLiteral("给「写周报」打勾"));
        // Still [1]: the offer alone changes nothing. The click below makes it [2].
        QCOMPARE(ticked(), QJsonArray{1});
        QTest::mouseClick(&offer, Qt::LeftButton);
        QCOMPARE(ticked(), QJsonArray{2});
        QVERIFY(!offer.isVisible());

        // Turned off in the settings, a finished period offers nothing.
        w.settings().set(&Settings::setTickOffer, false);
        QTest::mouseClick(&work, Qt::LeftButton);
        QTRY_VERIFY(todo.isVisible());
        w.fixture.clock->advanceMs(25 * 60'000);
        // Wait for the period to be over first; while it still runs the offer is hidden anyway and
        // the next check would say nothing.
        QTRY_VERIFY(!w.fixture.context->timer().isWorking());
        QVERIFY(!offer.isVisible());
        QCOMPARE(ticked(), QJsonArray{2});
    }

    void miniModeRoundTrip()
    {
        Window w;
        w.layout().openPath(QStringLiteral("/help"));
        w.window->resize(1100, 700);
        w.window->move(120, 80);
        // Size and place are asked of the window operations, the same side that gets the requests
        // to restore them on the way out.
        const QSize before = w.operations->size();
        const QPoint place = w.operations->position();
        // Drops what was noted while the window was opened and placed, so that the list below
        // holds the switch alone.
        w.operations->take();
        QTest::mouseClick(&w.viewButton(QStringLiteral("ontop")), Qt::LeftButton);
        QVERIFY(w.layout().isMiniMode());
        QVERIFY(!w.header().isVisible());
        QVERIFY(!w.floatingPanel().isVisible());
        w.settle();
        // The order is part of the check: on top comes first, and the frame goes before the size
        // is set, so the size is asked for a window that no longer has one.
        QCOMPARE(w.operations->take(),
                 (QStringList{QStringLiteral("onTop 1"), QStringLiteral("decorations 0"),
                              QStringLiteral("size 221x140"), QStringLiteral("position 400,400")}));
        PomodoroView& mini = w.timer("miniTimer");
        QVERIFY(mini.isVisible());
        // The window was as wide as asked, so the factor is not written.
        QCOMPARE(w.settings().settings().miniModeRefactor(), 1.0);

        // The toggle lies over the drag strip: a press there toggles, not drags.
        auto& toggle = child<QPushButton>(mini, QStringLiteral("modeToggle"));
        // childAt() gives the topmost child at that point, so this fails if the strip is stacked
        // above the button.
        QCOMPARE(mini.childAt(toggle.geometry().center()), static_cast<QWidget*>(&toggle));
        // The window follows the panel while in mini mode.
        QTest::mouseClick(&toggle, Qt::LeftButton);
        // The panel grows from 140 to 240 in height at the same width. One size request is
        // expected, with no new position.
        QCOMPARE(w.operations->take(), QStringList{QStringLiteral("size 221x240")});
        QTest::mouseClick(&toggle, Qt::LeftButton);
        w.operations->take();

        // The panel's strip moves the window.
        QTest::mousePress(&child<QWidget>(mini, QStringLiteral("dragStrip")), Qt::LeftButton, {},
                          QPoint(100, 5));
        QCOMPARE(w.operations->take(), QStringList{QStringLiteral("drag")});

        QTest::mouseClick(&child<QToolButton>(mini, QStringLiteral("exitMini")), Qt::LeftButton);
        w.settle();
        // The same four steps in the same order, now with the size and place noted before
        // entering.
        QCOMPARE(w.operations->take(),
                 (QStringList{QStringLiteral("onTop 0"), QStringLiteral("decorations 1"),
                              QStringLiteral("size %1x%2").arg(before.width()).arg(before.height()),
                              QStringLiteral("position %1,%2").arg(place.x()).arg(place.y())}));
        QVERIFY(!w.layout().isMiniMode());
        QVERIFY(w.header().isVisible());
        QVERIFY(w.floatingPanel().isVisible());
        // Mini mode was entered from the help page, but leaving it leads to the home page.
        QVERIFY(qobject_cast<HomeView*>(shownPage(w.layout())));

        // A place on no screen any more (a monitor unplugged meanwhile): centred instead.
        w.window->move(5000, 5000);
        w.layout().enterMiniMode();
        w.settle();
        w.operations->take();
        w.layout().exitMiniMode();
        w.settle();
        // Looks for this one request among the others, since the rest of the way out was compared
        // in full above.
        QVERIFY(w.operations->take().contains(QStringLiteral("center")));
    }

    void miniModeCalibratesTheFactor()
    {
        Window w;
        // The window manager keeps 16 pixels of the width for itself: 221 / 205.
        w.operations->frameWidth = 16;
        // Lets the window shrink below the mini panel's 221x140, so that its minimum size does not
        // hold it wider than the 205 pixels the frame leaves.
        w.window->setMinimumSize(100, 100);
        w.layout().enterMiniMode();
        w.settle();
        // 221 / 205 is 1.078, kept to two decimals.
        QCOMPARE(w.settings().settings().miniModeRefactor(), 1.08);
        w.operations->take();
        // The size ruled out below is what a window of 950x600 would get if the factor were
        // wrongly applied to it: 950 * 1.08 = 1026 and 600 * 1.08 = 648.
        w.layout().exitMiniMode();
        w.settle();
        // Back to the window's own size: the factor sizes the panel only.
        QVERIFY(!w.operations->take().contains(QStringLiteral("size 1026x648")));
        // The next entry uses the stored factor.
        w.operations->frameWidth = 0;
        w.layout().enterMiniMode();
        w.settle();
        // The stored factor applies to both sides and the result is rounded: 221 * 1.08 = 238.68
        // gives 239, and 140 * 1.08 = 151.2 gives 151.
        QVERIFY(w.operations->calls.contains(QStringLiteral("size 239x151")));
    }

    void miniModeWithoutAReportedSizeUsesThePanelDefault()
    {
        ContextFixture f;
        // Hidden before the window is made, so the timer in the floating panel is not shown and
        // has no size to hand on when mini mode begins.
        f.context->settings().set(&Settings::setPanelShown, Settings::Panel::Pomodoro, false);
        // Declared before the window, since the factory writes to it by reference.
        FakeWindowOperations* operations = nullptr;
        MainWindow window(*f.context, [&](QWidget& widget) {
            auto fake = std::make_unique<FakeWindowOperations>(widget);
            operations = fake.get();
            return fake;
        });
        window.show();
        window.mainLayout().enterMiniMode();
        // The switch has already begun, but it settles from the event loop, so listening from here
        // on is early enough.
        QSignalSpy settled(&window.mainLayout(), &MainLayout::windowModeSettled);
        QVERIFY(settled.wait(2000));
        QVERIFY(operations->calls.contains(QStringLiteral("size 221x140")));
        // The window took the size asked for, so the factor stays as it was.
        QCOMPARE(f.context->settings().settings().miniModeRefactor(), 1.0);
    }

    void aWindowThatWillNotStayOnTopStopsTheSwitch()
    {
        Window w;
        // From here on the fake turns down the request to stay on top, the first step of the
        // switch.
        w.operations->refuseOnTop = true;
        w.operations->take();
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^设置窗口置顶失败:")));
        w.layout().enterMiniMode();
        w.settle();
        // The steps after the refused one are left out: no request for decorations, size or
        // position. The switch still reports that it has settled, or the wait above would have
        // failed.
        QCOMPARE(w.operations->take(), QStringList{QStringLiteral("onTop 1")});
        // The mini panel is shown in the unchanged window; its exit tries again.
        QVERIFY(w.layout().isMiniMode());
    }

    // Every button of the window's frame has its key.
    void theKeyboardReachesTheButtons()
    {
        Window w;
        QWidget* window = w.window.get();
        TimerEngine& timer = w.fixture.context->timer();
        // Ctrl+Space starts work and Ctrl+B a break, while Ctrl+Period ends either. isActive() is
        // checked after each stop, as the next start should begin from an idle timer.
        QTest::keyClick(window, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(timer.isWorking());
        QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
        QVERIFY(!timer.isActive());
        QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(timer.isBreaking());
        QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
        QVERIFY(!timer.isActive());

        // The day shown, as its header reads it, and the sheet as stored.
        const auto shownDay = [&] {
            return child<PillLabel>(*window, QStringLiteral("displayDate")).text();
        };
        const auto sheetSize = [&] {
            // Nothing stored yet counts as an empty sheet, so the difference below also holds for
            // a first entry.
            const std::optional<QString> sheet =
                storedText(w.fixture.context->store(), QStringLiteral("activitySheet"));
            return sheet ? QJsonDocument::fromJson(sheet->toUtf8()).array().size() : 0;
        };
        const QString today = shownDay();
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(shownDay() != today);
        QTest::keyClick(window, Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(shownDay(), today);
        const qsizetype activities = sheetSize();
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        // Each of the two keys adds one entry. The store is read without waiting, so both must be
        // saved by the time the key presses return.
        QCOMPARE(sheetSize(), activities + 2);

        // Mini mode pins the window itself; on top alone is its own key.
        QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(w.layout().isMiniMode());
        // The way in has to settle before the key is pressed again; otherwise the next wait could
        // catch the end of the first switch instead of the second.
        w.settle();
        QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
        w.settle();
        QVERIFY(!w.layout().isMiniMode());
        w.operations->take();
        QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
        // A single request: the window is pinned but keeps its frame, size and place, unlike in
        // mini mode.
        QCOMPARE(w.operations->take(), QStringList{QStringLiteral("onTop 1")});
        QVERIFY(!w.layout().isMiniMode());
    }
};

HOURBLOOM_TEST_MAIN(TestMainLayout, QApplication)
#include "TestMainLayout.moc"
