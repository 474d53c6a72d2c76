#pragma once

#include "ui/common/Shortcuts.h"
#include "ui/review/ReviewChart.h"

#include <QHash>
#include <QSize>
#include <QWidget>
#include <functional>

class QPushButton;
class QStackedWidget;

namespace hourbloom {
class AppContext;
}

namespace hourbloom::ui {

class AlwaysOnTopControl;
class DraggablePanel;
class PomodoroView;
class ViewButton;
class WindowOperations;

// The frame of every page: the header with the page menu and the view
// buttons, the page of the current path, the floating timer panel, and the
// mini mode that shrinks the window to the timer alone.
class MainLayout final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerHeight = 30;
    static constexpr QPoint miniWindowPosition{400, 400};
    static constexpr QSize restoredWindowSize{950, 600};

    MainLayout(AppContext& context, WindowOperations& window, QWidget* parent = nullptr);
    ~MainLayout() override;

    // "/", "/help", "/search", "/review", "/statistics", "/settings"; "help" works too.
    static QString normalizedPath(const QString& path);
    bool openPath(const QString& path);
    // How the review page draws its charts; set before that page first opens.
    void setReviewChartFactory(ReviewChartFactory charts) { m_reviewCharts = std::move(charts); }
    const QString& currentPath() const { return m_currentPath; }
    QWidget* currentPage() const;

    bool isMiniMode() const { return m_miniMode; }
    void enterMiniMode();
    void exitMiniMode();
    bool showPomoSeq() const { return m_showPomoSeq; }
    void toggleShowPomoSeq();

    QWidget& header() const { return *m_header; }
    ViewButton* viewButton(const QString& key) const { return m_viewButtons.value(key); }
    QPushButton* menuEntry(const QString& path) const { return m_menuEntries.value(path); }
    DraggablePanel& floatingPanel() const { return *m_floating; }
    PomodoroView& floatingView() const { return *m_floatingView; }
    PomodoroView* miniView() const { return m_miniView; }
    QWidget& contentArea() const { return *m_content; }
    QSize lastReportedSize() const { return m_reportedSize; }

Q_SIGNALS:
    void pathChanged(const QString& path);
    // A web, mail or phone link of a page was clicked.
    void linkRequested(const QUrl& url);
    // The switch between the modes has finished, one way or the other.
    void windowModeSettled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader();
    void runShortcut(shortcuts::Action action);
    QWidget* page(const QString& path);
    void refreshViewButtons();
    void refreshFloatingPanel();
    void onViewButton(const QString& key);
    void onReportSize(QSize size);
    void runWindowSwitch();
    void finishEntering();
    void calibrate(QSize target);
    void finishLeaving();
    double miniFactor() const;

    AppContext& m_context;
    WindowOperations& m_window;
    AlwaysOnTopControl* m_onTop;
    QWidget* m_header = nullptr;
    QWidget* m_content = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_miniArea = nullptr;
    DraggablePanel* m_floating = nullptr;
    PomodoroView* m_floatingView = nullptr;
    PomodoroView* m_miniView = nullptr;
    QHash<QString, std::function<QWidget*()>> m_pageFactories;
    ReviewChartFactory m_reviewCharts;
    QHash<QString, QWidget*> m_pagesByPath;
    QHash<QString, QPushButton*> m_menuEntries;
    QHash<QString, ViewButton*> m_viewButtons;
    QString m_currentPath;
    bool m_miniMode = false;
    bool m_showPomoSeq = false;
    QSize m_reportedSize;
};

} // namespace hourbloom::ui
