#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FakeWindowOperations.h"
#include "TestMain.h"
#include "core/activities/NewActivities.h"
#include "core/shell/HomePage.h"
#include "core/store/SettingsStore.h"
#include "core/timer/TimerEngine.h"
#include "ui/shell/DraggablePanel.h"
#include "ui/shell/HomeView.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ViewButton.h"
#include "ui/timer/PomodoroView.h"

#include <QApplication>
#include <QPushButton>

using namespace hourbloom;
using namespace hourbloom::ui;

namespace {

// A main window on a fake window manager.
struct Window
{
    ContextFixture fixture;
    FakeWindowOperations* operations = nullptr;
    std::unique_ptr<MainWindow> window;

    Window()
    {
        window = std::make_unique<MainWindow>(*fixture.context, [this](QWidget& widget) {
            auto fake = std::make_unique<FakeWindowOperations>(widget);
            operations = fake.get();
            return fake;
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    MainLayout& layout() const { return window->mainLayout(); }
    SettingsStore& settings() const { return fixture.context->settings(); }

    // Runs one switch between the modes to its end.
    void settle()
    {
        QSignalSpy settled(&layout(), &MainLayout::windowModeSettled);
        QVERIFY(settled.wait(2000));
    }
};

void drag(QWidget* target, QPoint from, QPoint by)
{
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from + by), target->mapToGlobal(QPointF(from + by)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, from + by);
}

} // namespace

class TestMainLayout final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void headerMenuAndPages()
    {
        Window w;
        QCOMPARE(w.layout().header().height(), 30);
        QCOMPARE(w.layout().menuEntry(QStringLiteral("/"))->text(), QStringLiteral("首页"));
        QCOMPARE(w.layout().menuEntry(QStringLiteral("/help"))->text(), QStringLiteral("帮助"));
        QCOMPARE(w.layout().menuEntry(QStringLiteral("/search"))->text(), QStringLiteral("搜索"));
        QTest::mouseClick(w.layout().menuEntry(QStringLiteral("/help")), Qt::LeftButton);
        QCOMPARE(w.layout().currentPath(), QStringLiteral("/help"));
        QVERIFY(w.layout().menuEntry(QStringLiteral("/help"))->isChecked());
        QVERIFY(!w.layout().menuEntry(QStringLiteral("/"))->isChecked());
        // Pages without a menu entry open by their path.
        QVERIFY(w.layout().openPath(QStringLiteral("statistics")));
        QCOMPARE(w.layout().currentPath(), QStringLiteral("/statistics"));
        QVERIFY(w.layout().openPath(QStringLiteral("/settings")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No page at")));
        QVERIFY(!w.layout().openPath(QStringLiteral("nowhere")));
        QCOMPARE(w.layout().currentPath(), QStringLiteral("/settings"));
    }

    void viewButtons_data()
    {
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
        ViewButton* button = w.layout().viewButton(key);
        QVERIFY(button);
        QTEST(button->accessibleName(), "tooltip");
        // The four panels' tooltips name their shortcuts, Ctrl with 1 to 4.
        const bool panel = key != u"pomodoro";
        QCOMPARE(button->toolTip().startsWith(button->accessibleName() + QStringLiteral(" (Ctrl+")),
                 panel);
        QVERIFY(button->isOn());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.settings().record().value(setting).toBool(), false);
        QVERIFY(!button->isOn());
        if (panel) {
            const QKeySequence keys(button->toolTip().section(u'(', 1).chopped(1));
            QTest::keySequence(w.window.get(), keys);
            QCOMPARE(w.settings().record().value(setting).toBool(), true);
            QTest::keySequence(w.window.get(), keys);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.settings().record().value(setting).toBool(), true);
        QCOMPARE(w.layout().viewButton(QStringLiteral("ontop"))->toolTip(),
                 QStringLiteral("番茄时钟置顶"));
    }

    void thePomodoroButtonLooksDisabledWhileTheTimerRuns()
    {
        Window w;
        ViewButton* button = w.layout().viewButton(QStringLiteral("pomodoro"));
        QVERIFY(!button->looksDisabled());
        w.fixture.context->timer().startWorking();
        QVERIFY(button->looksDisabled());
        QCOMPARE(button->cursor().shape(), Qt::ForbiddenCursor);
        // The look eases to half grey rather than jumping.
        QVERIFY(button->currentOpacity() > 0.4);
        QTRY_COMPARE(button->currentOpacity(), 0.4);
        w.fixture.context->timer().resetTimer();
        QVERIFY(!button->looksDisabled());
    }

    void theFloatingPanel()
    {
        Window w;
        DraggablePanel& panel = w.layout().floatingPanel();
        const QWidget& area = w.layout().contentArea();
        QVERIFY(panel.isVisible());
        // Bottom right, 20 pixels from both edges.
        QCOMPARE(panel.geometry().right() + 1, area.width() - 20);
        QCOMPARE(panel.geometry().bottom() + 1, area.height() - 20);
        const QPoint start = panel.pos();

        drag(&panel, QPoint(60, 60), QPoint(4, 0));
        QCOMPARE(panel.pos(), start);
        drag(&panel, QPoint(60, 60), QPoint(-6, 0));
        QCOMPARE(panel.pos(), start - QPoint(6, 0));
        // Pressing on a button inside drags too.
        PomodoroView& view = w.layout().floatingView();
        drag(&view.modeToggle(), QPoint(5, 5), QPoint(-100, -50));
        QCOMPARE(panel.pos(), start - QPoint(106, 50));
        // Past the right edge it stops flush with it.
        drag(&panel, QPoint(60, 60), QPoint(500, 0));
        QCOMPARE(panel.geometry().right() + 1, area.width());

        const QPoint dropped = panel.pos();
        w.settings().set(&Settings::setPanelShown, Settings::Panel::Pomodoro, false);
        QVERIFY(!panel.isVisible());
        w.settings().set(&Settings::setPanelShown, Settings::Panel::Pomodoro, true);
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.pos(), dropped);
    }

    void miniModeRoundTrip()
    {
        Window w;
        w.layout().openPath(QStringLiteral("/help"));
        w.operations->take();
        QTest::mouseClick(w.layout().viewButton(QStringLiteral("ontop")), Qt::LeftButton);
        QVERIFY(w.layout().isMiniMode());
        QVERIFY(!w.layout().header().isVisible());
        QVERIFY(!w.layout().floatingPanel().isVisible());
        w.settle();
        QCOMPARE(w.operations->take(),
                 (QStringList{QStringLiteral("onTop 1"), QStringLiteral("decorations 0"),
                              QStringLiteral("size 221x140"), QStringLiteral("position 400,400")}));
        QVERIFY(w.layout().miniView());
        QVERIFY(w.layout().miniView()->isVisible());
        // The window was as wide as asked, so the factor is not written.
        QCOMPARE(w.settings().settings().miniModeRefactor(), 1.0);

        // The window follows the panel while in mini mode.
        w.layout().toggleShowPomoSeq();
        QCOMPARE(w.operations->take(), QStringList{QStringLiteral("size 221x240")});
        w.layout().toggleShowPomoSeq();
        w.operations->take();

        // The panel's strip moves the window.
        QTest::mousePress(w.layout().miniView()->dragStrip(), Qt::LeftButton, {}, QPoint(100, 5));
        QCOMPARE(w.operations->take(), QStringList{QStringLiteral("drag")});

        QTest::mouseClick(w.layout().miniView()->exitButton(), Qt::LeftButton);
        w.settle();
        QCOMPARE(w.operations->take(),
                 (QStringList{QStringLiteral("onTop 0"), QStringLiteral("decorations 1"),
                              QStringLiteral("size 950x600"), QStringLiteral("center")}));
        QVERIFY(!w.layout().isMiniMode());
        QVERIFY(w.layout().header().isVisible());
        QVERIFY(w.layout().floatingPanel().isVisible());
        QCOMPARE(w.layout().currentPath(), QStringLiteral("/"));
    }

    void miniModeCalibratesTheFactor()
    {
        Window w;
        // The window manager keeps 16 pixels of the width for itself: 221 / 205.
        w.operations->frameWidth = 16;
        w.window->setMinimumSize(100, 100);
        w.layout().enterMiniMode();
        w.settle();
        QCOMPARE(w.settings().settings().miniModeRefactor(), 1.08);
        w.operations->take();
        w.layout().exitMiniMode();
        w.settle();
        QVERIFY(w.operations->take().contains(QStringLiteral("size 1026x648")));
        // The next entry uses the stored factor.
        w.operations->frameWidth = 0;
        w.layout().enterMiniMode();
        w.settle();
        QVERIFY(w.operations->calls.contains(QStringLiteral("size 239x151")));
    }

    void miniModeWithoutAReportedSizeUsesThePanelDefault()
    {
        ContextFixture f;
        f.context->settings().set(&Settings::setPanelShown, Settings::Panel::Pomodoro, false);
        FakeWindowOperations* operations = nullptr;
        MainWindow window(*f.context, [&](QWidget& widget) {
            auto fake = std::make_unique<FakeWindowOperations>(widget);
            operations = fake.get();
            return fake;
        });
        window.show();
        window.mainLayout().enterMiniMode();
        QSignalSpy settled(&window.mainLayout(), &MainLayout::windowModeSettled);
        QVERIFY(settled.wait(2000));
        QVERIFY(operations->calls.contains(QStringLiteral("size 221x140")));
        // The window took the size asked for, so the factor stays as it was.
        QCOMPARE(f.context->settings().settings().miniModeRefactor(), 1.0);
    }

    void aWindowThatWillNotStayOnTopStopsTheSwitch()
    {
        Window w;
        w.operations->refuseOnTop = true;
        w.operations->take();
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^设置窗口置顶失败:")));
        w.layout().enterMiniMode();
        w.settle();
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
        QTest::keyClick(window, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(timer.isWorking());
        QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
        QVERIFY(!timer.isActive());
        QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(timer.isBreaking());
        QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
        QVERIFY(!timer.isActive());

        auto* home = qobject_cast<HomeView*>(w.layout().currentPage());
        QVERIFY(home);
        const QString today = home->page().dates().appDateKey();
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
        QVERIFY(home->page().dates().appDateKey() < today);
        QTest::keyClick(window, Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(home->page().dates().appDateKey(), today);
        const qsizetype activities = home->page().lists().activities().size();
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(home->page().lists().activities().size(), activities + 2);

        // Mini mode pins the window itself; on top alone is its own key.
        QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(w.layout().isMiniMode());
        w.settle();
        QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
        w.settle();
        QVERIFY(!w.layout().isMiniMode());
        w.operations->take();
        QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(w.operations->take(), QStringList{QStringLiteral("onTop 1")});
        QVERIFY(!w.layout().isMiniMode());
    }
};

HOURBLOOM_TEST_MAIN(TestMainLayout, QApplication)
#include "TestMainLayout.moc"
