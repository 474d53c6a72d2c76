#pragma once

#include "core/shell/HomeWidths.h"
#include "ui/common/Shortcuts.h"

#include <QWidget>
#include <functional>
#include <memory>

class QScrollArea;

namespace hourbloom {
class Clock;
class AppContext;
class FinishWatch;
class HomePage;
class MidnightWatch;
class SettingsStore;
} // namespace hourbloom

namespace hourbloom::ui {

class ActivityView;
class PanelResizer;
class TodayHeader;
class TaskView;
class TimeTableView;
class TodayView;

// The page at "/": the timetable on the left, the day's tables above the task
// record in the middle, the activity sheet on the right, each shown as the
// settings say and sized by its drag handle. It owns the day's lists while it
// is shown and notices a new day when the window comes back.
class HomeView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxLoneColumnWidth = 900;

    // The page's core objects come in from outside so that whoever builds the
    // page (a test, the window) can reach the lists; the view owns them and
    // outlives none of its panels.
    HomeView(AppContext& context, std::unique_ptr<HomePage> page, QWidget* parent = nullptr);
    ~HomeView() override;

    // The page's own keys: the day shown and a new row in the sheet.
    void runShortcut(shortcuts::Action action);
    // Where the day is exported to: the save dialog unless another asks
    // (given the suggested file, an empty path for none).
    void setExportPathChooser(std::function<QString(const QString& suggested)> choose);
    // The sheet at its narrowest, not at the width it has now: it gives way
    // when the window is made narrower.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A link of the task record was clicked.
    void linkRequested(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QString(const QString&)> m_chooseExportPath;
    // The day on show as a calendar file, where the person chooses.
    void exportPlan(const Clock& clock);
    void applySettings();
    void setLeftWidth(int width);
    void setRightWidth(int width);
    // The sheet's width on screen, from the stored one and the room there is.
    void fitSheet();
    void setTopHeight(int height);

    SettingsStore& m_settings;
    std::unique_ptr<HomePage> m_page;
    // A day that begins while the page is shown, the window focused all along.
    MidnightWatch* m_midnight;
    FinishWatch* m_finish;
    QWidget* m_left;
    TimeTableView* m_timetable;
    PanelResizer* m_leftHandle;
    QWidget* m_middle;
    QWidget* m_todayPanel;
    TodayHeader* m_header;
    QScrollArea* m_todayScroll;
    TodayView* m_today;
    PanelResizer* m_topHandle;
    QWidget* m_taskPanel;
    TaskView* m_task;
    PanelResizer* m_rightHandle;
    QWidget* m_right;
    ActivityView* m_activities;
    QWidget* m_watchedWindow = nullptr;
    int m_sheetStored = homewidths::defaultSheet;
    // The sheet still at the width every store starts with, never dragged.
    bool m_sheetAutomatic = true;
};

} // namespace hourbloom::ui
