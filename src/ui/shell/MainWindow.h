#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace hourbloom {
class AppContext;
}

namespace hourbloom::ui {

class MainLayout;
class ToastStack;
class UpdateManager;
class WindowOperations;

// The one window, "main": 1000 x 600 at start, never smaller than 220 x 140.
class MainWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize initialWindowSize{1000, 600};
    static constexpr QSize minimumWindowSize{220, 140};
    using OperationsFactory = std::function<std::unique_ptr<WindowOperations>(QWidget&)>;

    // The factory makes what acts on the real window (a fake in tests).
    MainWindow(AppContext& context, const OperationsFactory& makeOperations,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    WindowOperations& operations() const { return *m_operations; }
    MainLayout& mainLayout() const { return *m_layout; }
    UpdateManager& updates() const { return *m_updates; }
    // Asked when the window is closed; true keeps the program running (the tray).
    void setCloseGuard(std::function<bool()> keepRunning) { m_closeGuard = std::move(keepRunning); }

Q_SIGNALS:
    // After the window has painted for the first time.
    void firstFramePainted();
    // A web, mail or phone link was clicked in a page.
    void linkRequested(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<WindowOperations> m_operations;
    MainLayout* m_layout;
    ToastStack* m_toasts;
    UpdateManager* m_updates;
    bool m_painted = false;
    std::function<bool()> m_closeGuard;
};

} // namespace hourbloom::ui
