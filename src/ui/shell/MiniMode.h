#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QWidget;

namespace hourbloom {
class AppContext;
}

namespace hourbloom::ui {

class AlwaysOnTopControl;
class PomodoroView;
class WindowOperations;

// Mini mode: the window shrunk to the timer panel alone, kept on top and
// without decorations, and back to the whole frame. The window manager needs
// a few turns of the event loop to follow, so each switch ends later and says
// so (`settled`), whether the window went along or refused. The factor
// between the panel's size and the window's ("miniModeRefactor") is measured
// on entering and stored.
class MiniMode final : public QObject
{
    Q_OBJECT

public:
    static constexpr QPoint windowPosition{400, 400};
    // The normal window's size when the one it had before is not known.
    static constexpr QSize restoredWindowSize{950, 600};

    // `frame` is what the window's width is measured on; the mini panel is
    // shown in `area`.
    MiniMode(AppContext& context, WindowOperations& window, AlwaysOnTopControl& onTop,
             QWidget& frame, QWidget& area);

    bool isActive() const { return m_active; }

    void enter();
    void exit();
    // Keeps the sizes a panel reports: entering sizes the window by the last one.
    void trackPanel(PomodoroView& panel);
    void setShowPomoSeq(bool shown);

Q_SIGNALS:
    // The frame gives way to the panel, and comes back before the window
    // is restored.
    void entering();
    void leaving();
    // The window is restored.
    void left();
    // A switch has finished, one way or the other.
    void settled();
    // The mini panel's switch between the timer and the sequence.
    void togglePomoSeq();

private:
    void onReportSize(QSize size, const PomodoroView* from);
    void runWindowSwitch();
    void finishEntering();
    void calibrate(QSize target);
    void finishLeaving();
    // Back to the size and place the window had before, or centred when that
    // place is on no screen any more.
    bool restoreNormalWindow();
    double factor() const;

    AppContext& m_context;
    WindowOperations& m_window;
    AlwaysOnTopControl& m_onTop;
    QWidget& m_frame;
    QWidget& m_area;
    PomodoroView* m_view = nullptr;
    QSize m_reportedSize;
    // The decorated window's size (logical) and place (physical) before entering.
    QSize m_normalSize;
    QPoint m_normalPosition; // logical, on the virtual desktop
    bool m_active = false;
    bool m_showPomoSeq = false;
};

} // namespace hourbloom::ui
