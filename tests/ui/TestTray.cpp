/*
 * Drives a tray icon attached to a main window and checks what it tells the tray. A recording port
 * takes the place of the tray and keeps its calls as strings, which a test compares after
 * triggering menu actions or ticking the timer on a hand-moved clock. Reading the calls also
 * empties the list, so a comparison covers only what came after the previous read.
 */
#include "ContextFixture.h"
#include "EmbeddedResources.h"
#include "FakeWindowOperations.h"
#include "FindChild.h"
#include "TestMain.h"
#include "core/timer/TimerEngine.h"
#include "ui/shell/MainLayout.h"
#include "ui/settings/SettingView.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

using namespace hourbloom;
using namespace hourbloom::ui;
using namespace Qt::StringLiterals;

namespace {

// What the tray was told.
struct RecordingTray final : TrayPort
{
    QStringList calls;
    // Not owned. It is null until show() has been called, and action() searches it.
    QMenu* menu = nullptr;
    void show(QMenu& shown) override
    {
        menu = &shown;
        calls.append(u"show"_s);
    }
    void setState(TimerEngine::State state, const QString& tip) override
    {
        // The state is written as its number, so reordering the enum changes the expected strings:
        // 0 is idle, 1 working and 2 on a break.
        calls.append(QStringLiteral("state %1 %2").arg(int(state)).arg(tip));
    }
    void showMessage(const QString& title, const QString&) override
    {
        calls.append(u"message "_s + title);
    }
};

struct Tray
{
    // Members are destroyed in reverse order, so the tray goes before the window and the context
    // it was given references to.
    ContextFixture fixture;
    std::unique_ptr<MainWindow> window;
    RecordingTray* port = nullptr;
    std::unique_ptr<TrayIcon> tray;

    Tray()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hourbloom.*.info=false"));
        window = std::make_unique<MainWindow>(*fixture.context, [](QWidget& widget) {
            return std::make_unique<FakeWindowOperations>(widget);
        });
        auto recording = std::make_unique<RecordingTray>();
        // The raw pointer is taken before the move below, which leaves the local unique_ptr empty.
        port = recording.get();
        tray = std::make_unique<TrayIcon>(fixture.context->timer(), fixture.context->settings(),
                                          fixture.context->statistics(), *window,
                                          window->mainLayout(), std::move(recording));
        // Set only once the tray exists, since the guard dereferences it. It captures this, so a
        // Tray must stay where it was built.
        window->setCloseGuard([this] { return tray->keepRunningOnClose(); });
        window->show();
    }
    QAction* action(const QString& text) const
    {
        for (QAction* a : port->menu->actions()) {
            if (a->text() == text) {
                return a;
            }
        }
        return nullptr;
    }
    QStringList take() { return std::exchange(port->calls, {}); }
};

} // namespace

class TestTray final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initEmbeddedResources(); }

    void theIconFollowsTheTimerByTheMinute()
    {
        Tray t;
        QCOMPARE(t.take(), (QStringList{u"show"_s, u"state 0 Hourbloom：空闲"_s}));
        t.action(u"开始或结束番茄钟"_s)->trigger();
        QVERIFY(t.fixture.context->timer().isWorking());
        QCOMPARE(t.take(), QStringList{u"state 1 Hourbloom：工作中，还剩 25 分钟"_s});
        // Seconds pass without a word; the next minute is told.
        for (int s = 0; s < 59; ++s) {
            t.fixture.clock->advanceMs(1000);
            t.fixture.context->timer().tick();
        }
        // After 59 seconds 24:01 remains and is still told as 25 minutes, so minutes round up. The
        // 60th second leaves 24:00 and brings the next call.
        QVERIFY(t.take().isEmpty());
        t.fixture.clock->advanceMs(1000);
        t.fixture.context->timer().tick();
        QCOMPARE(t.take(), QStringList{u"state 1 Hourbloom：工作中，还剩 24 分钟"_s});
        t.action(u"停止计时"_s)->trigger();
        QVERIFY(!t.fixture.context->timer().isActive());
        t.action(u"开始休息"_s)->trigger();
        QVERIFY(t.fixture.context->timer().isBreaking());
        // Stopping and starting again may add calls of their own, so only the last one is
        // compared.
        QCOMPARE(t.take().last(), u"state 2 Hourbloom：休息中，还剩 5 分钟"_s);
    }

    void closingWhileAPeriodRunsKeepsTheProgram()
    {
        Tray t;
        // Idle: closing closes.
        QVERIFY(t.window->close());
        t.window->show();
        t.action(u"开始或结束番茄钟"_s)->trigger();
        t.take();
        // The guard refuses the close, so close() returns false, yet the window is hidden.
        QVERIFY(!t.window->close());
        QVERIFY(!t.window->isVisible());
        QCOMPARE(t.take(), QStringList{u"message Hourbloom 仍在运行"_s}); // said once
        t.action(u"显示或隐藏窗口"_s)->trigger();
        QVERIFY(t.window->isVisible());
        QVERIFY(!t.window->close());
        QVERIFY(t.take().isEmpty());
        // The menu's mini mode shows the window in mini mode.
        t.action(u"迷你模式"_s)->trigger();
        QVERIFY(t.window->isVisible());
        QVERIFY(t.window->mainLayout().isMiniMode());
    }

    // The settings are one click from the tray, whatever the window was doing.
    void theTrayOpensTheSettings()
    {
        Tray t;
        QAction* settings = t.action(u"设置"_s);
        QVERIFY(settings);
        QCOMPARE(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        t.window->hide();
        settings->trigger();
        QVERIFY(t.window->isVisible());
        QVERIFY(qobject_cast<SettingView*>(shownPage(t.window->mainLayout())));

        // From the mini timer the window comes back first, then shows them.
        t.window->mainLayout().openPath(u"/"_s);
        t.action(u"迷你模式"_s)->trigger();
        // The spy is attached after the trigger, so it relies on the mode change settling later,
        // in the event loop. A signal sent during the trigger would be missed and the wait would
        // time out.
        QSignalSpy settled(&t.window->mainLayout(), &MainLayout::windowModeSettled);
        QVERIFY(settled.wait(2000));
        QVERIFY(t.window->mainLayout().isMiniMode());
        settings->trigger();
        QVERIFY(settled.wait(2000));
        QVERIFY(!t.window->mainLayout().isMiniMode());
        QVERIFY(qobject_cast<SettingView*>(shownPage(t.window->mainLayout())));
        QVERIFY(child<QWidget>(t.window->mainLayout(), u"header"_s).isVisible());
    }
};

HOURBLOOM_TEST_MAIN(TestTray, QApplication)
#include "TestTray.moc"
