#pragma once

#include "core/timer/MinuteCountdown.h"
#include "ui/shell/TrayPort.h"

#include <QMenu>
#include <QObject>
#include <memory>

namespace hourbloom {
class SettingsStore;
class StatisticsStore;
} // namespace hourbloom

namespace hourbloom::ui {

class MainLayout;

// The program in the tray: its icon tells idle, work and break apart and its
// tooltip the minutes left; its menu runs the timer and the window. While a
// period runs, closing the window keeps the program there.
class TrayIcon final : public QObject
{
    Q_OBJECT

public:
    TrayIcon(TimerEngine& timer, SettingsStore& settings, StatisticsStore& statistics,
             QWidget& window, MainLayout& layout, std::unique_ptr<TrayPort> port);

    QMenu& menu() { return m_menu; }
    // Asked when the window is closed: true keeps the program running in the
    // tray (the window only hides), said once.
    bool keepRunningOnClose();
    QString toolTip() const;

private:
    void refresh();
    void toggleWindow();

    TimerEngine& m_timer;
    QWidget& m_window;
    std::unique_ptr<TrayPort> m_port;
    QMenu m_menu;
    MinuteCountdown m_minutes;
    bool m_closeExplained = false;
};

} // namespace hourbloom::ui
