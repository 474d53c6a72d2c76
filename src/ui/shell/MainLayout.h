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
class MiniMode;
class PomodoroView;
class ViewButton;
class WindowOperations;

// The frame of every page: the header with the page menu and the view
// buttons, the page of the current path and the floating timer panel; it
// gives way to `MiniMode`, which shrinks the window to the timer alone.
class MainLayout final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headerHeight = 30;

    MainLayout(AppContext& context, WindowOperations& window, QWidget* parent = nullptr);
    ~MainLayout() override;

    // "/", "/help", "/search", "/review", "/statistics", "/settings"; "help" works too.
    bool openPath(const QString& path);
    // How the review page draws its charts; set before that page first opens.
    void setReviewChartFactory(ReviewChartFactory charts) { m_reviewCharts = std::move(charts); }

    bool isMiniMode() const;
    void enterMiniMode();
    void exitMiniMode();

Q_SIGNALS:
    void pathChanged(const QString& path);
    // A web, mail or phone link of a page was clicked.
    void linkRequested(const QUrl& url);
    // The switch between the modes has finished, one way or the other.
    void windowModeSettled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QString normalizedPath(const QString& path);
    QWidget* currentPage() const;
    void toggleShowPomoSeq();
    void buildHeader();
    void runShortcut(shortcuts::Action action);
    QWidget* page(const QString& path);
    void refreshViewButtons();
    void refreshFloatingPanel();
    void onViewButton(const QString& key);

    AppContext& m_context;
    WindowOperations& m_window;
    AlwaysOnTopControl* m_onTop;
    QWidget* m_header = nullptr;
    QWidget* m_content = nullptr;
    QStackedWidget* m_pages = nullptr;
    MiniMode* m_mini = nullptr;
    DraggablePanel* m_floating = nullptr;
    PomodoroView* m_floatingView = nullptr;
    QHash<QString, std::function<QWidget*()>> m_pageFactories;
    ReviewChartFactory m_reviewCharts;
    QHash<QString, QWidget*> m_pagesByPath;
    QHash<QString, QPushButton*> m_menuEntries;
    QHash<QString, ViewButton*> m_viewButtons;
    ViewButton* m_settingsButton = nullptr;
    // The page to show once mini mode has been left.
    QString m_pathAfterMini = QStringLiteral("/");
    QString m_currentPath;
    bool m_showPomoSeq = false;
};

} // namespace hourbloom::ui
