#pragma once

#include "core/shell/FinishWatch.h"
#include "core/shell/MidnightWatch.h"

#include <QWidget>
#include <memory>

class QScrollArea;

namespace hourbloom {
class AppContext;
class HomePage;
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
    static constexpr int minSidePanelWidth = 120;
    static constexpr int maxLoneColumnWidth = 900;

    explicit HomeView(AppContext& context, QWidget* parent = nullptr);
    ~HomeView() override;

    HomePage& page() const { return *m_page; }
    TodayHeader& header() const { return *m_header; }
    TodayView& todayView() const { return *m_today; }
    QWidget& leftPanel() const { return *m_left; }
    TimeTableView& timetableView() const { return *m_timetable; }
    QWidget& middleColumn() const { return *m_middle; }
    QWidget& todayPanel() const { return *m_todayPanel; }
    QWidget& taskPanel() const { return *m_taskPanel; }
    TaskView& taskView() const { return *m_task; }
    QWidget& rightPanel() const { return *m_right; }
    ActivityView& activityView() const { return *m_activities; }
    PanelResizer& leftResizer() const { return *m_leftHandle; }
    PanelResizer& topResizer() const { return *m_topHandle; }
    PanelResizer& rightResizer() const { return *m_rightHandle; }
    MidnightWatch& midnightWatch() { return m_midnight; }
    FinishWatch& finishWatch() { return *m_finish; }

Q_SIGNALS:
    // A link of the task record was clicked.
    void linkRequested(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySettings();
    void setLeftWidth(int width);
    void setRightWidth(int width);
    void setTopHeight(int height);

    SettingsStore& m_settings;
    std::unique_ptr<HomePage> m_page;
    // A day that begins while the page is shown, the window focused all along.
    MidnightWatch m_midnight;
    std::unique_ptr<FinishWatch> m_finish;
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
};

} // namespace hourbloom::ui
