/*
 * Connects a tray menu and icon to the timer and the window. Menu entries act on the timer through
 * shared button logic, or on the window and its layout directly. In the other direction, timer
 * changes pass through a minute filter before they reach the port, which does the actual showing.
 * The close query ties both together by letting the running timer decide whether closing merely
 * hides the window.
 */
#include "ui/shell/TrayIcon.h"

#include "core/store/SettingsStore.h"
#include "core/timer/TimerButtons.h"
#include "ui/common/Shortcuts.h"
#include "ui/shell/MainLayout.h"

#include <QCoreApplication>
#include <QWidget>
#include <cmath>

namespace hourbloom::ui {

TrayIcon::TrayIcon(TimerEngine& timer, SettingsStore& settings, StatisticsStore& statistics,
                   QWidget& window, MainLayout& layout, std::unique_ptr<TrayPort> port)
    : QObject(&window), m_timer(timer), m_window(window), m_port(std::move(port))
{
    // Shared by the three timer entries; their lambdas keep it alive after the constructor
    // returns.
    const auto buttons = std::make_shared<TimerButtons>(timer, settings, statistics);
    QAction* work =
        m_menu.addAction(tr("开始或结束番茄钟"), this, [buttons] { buttons->pressWork(); });
    work->setShortcut(shortcuts::keys(shortcuts::Action::StartOrSquash));
    QAction* rest = m_menu.addAction(tr("开始休息"), this, [buttons] { buttons->startBreak(); });
    rest->setShortcut(shortcuts::keys(shortcuts::Action::Break));
    QAction* stop = m_menu.addAction(tr("停止计时"), this, [buttons] { buttons->stop(); });
    stop->setShortcut(shortcuts::keys(shortcuts::Action::Stop));
    m_menu.addSeparator();
    m_menu.addAction(tr("显示或隐藏窗口"), this, &TrayIcon::toggleWindow);
    m_menu.addAction(tr("迷你模式"), &layout, [this, &layout] {
        // The window may be hidden in the tray, so it is shown before its mode is switched.
        m_window.show();
        layout.isMiniMode() ? layout.exitMiniMode() : layout.enterMiniMode();
    });
    QAction* settingsEntry = m_menu.addAction(tr("设置"), &layout, [this, &layout] {
        m_window.show();
        m_window.raise();
        m_window.activateWindow();
        layout.openPath(QStringLiteral("/settings"));
    });
    settingsEntry->setShortcut(shortcuts::keys(shortcuts::Action::Settings));
    m_menu.addSeparator();
    m_menu.addAction(tr("退出"), qApp, &QCoreApplication::quit);

    connect(&m_timer, &TimerEngine::changed, this, &TrayIcon::refresh);
    m_port->show(m_menu);
    // Gives the icon its first state without waiting for the timer to change.
    refresh();
}

QString TrayIcon::toolTip() const
{
    // Rounded up, so 61 seconds read as 2 minutes and the last minute reads as 1, reaching 0 only
    // when no time is left.
    const int minutes = int(std::ceil(m_timer.timeRemaining() / 60.0));
    switch (m_timer.pomodoroState()) {
    case TimerEngine::State::Working:
        return tr("Hourbloom：工作中，还剩 %1 分钟").arg(minutes);
    case TimerEngine::State::Breaking:
        return tr("Hourbloom：休息中，还剩 %1 分钟").arg(minutes);
    case TimerEngine::State::Idle:
        break;
    }
    return tr("Hourbloom：空闲");
}

void TrayIcon::refresh()
{
    // The timer changes every second; the tray only when the minute does.
    if (const auto line = m_minutes.next(m_timer.pomodoroState(), m_timer.timeRemaining())) {
        m_port->setState(line->state, toolTip());
    }
}

void TrayIcon::toggleWindow()
{
    // A minimized window still counts as visible to Qt, so it is tested separately and brought
    // back instead of hidden.
    if (m_window.isVisible() && !m_window.isMinimized()) {
        m_window.hide();
        return;
    }
    m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

bool TrayIcon::keepRunningOnClose()
{
    if (!m_timer.isActive()) {
        return false;
    }
    // exchange() returns the old flag while setting it, so the message appears on the first such
    // close and not again in this run.
    if (!std::exchange(m_closeExplained, true)) {
        m_port->showMessage(tr("Hourbloom 仍在运行"),
                            tr("计时还在继续。从托盘图标的菜单可以打开窗口或退出。"));
    }
    return true;
}

} // namespace hourbloom::ui
