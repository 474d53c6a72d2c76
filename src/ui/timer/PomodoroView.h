#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;

class QVBoxLayout;

namespace hourbloom {
class AppContext;
}

namespace hourbloom::ui {

class PomodoroSequence;
class PomodoroTimer;

// The timer panel: the timer box with its mode toggle, and in mini mode the
// strip that drags the window and the button that leaves mini mode.
class PomodoroView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int reportedWidth = 221;
    static constexpr int panelWidth = 220;

    PomodoroView(AppContext& context, bool miniMode, QWidget* parent = nullptr);

    void setShowPomoSeq(bool show);
    bool isMiniMode() const { return m_miniMode; }

    PomodoroTimer& timer() const { return *m_timer; }

Q_SIGNALS:
    void togglePomoSeq();
    void reportSize(QSize size);
    void exitMiniMode();
    // A press on the mini-mode strip: the window should follow the pointer.
    void dragWindowRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The size this panel asks for: 221 wide, 140 / 240 / 170 high.
    QSize reportedSize() const;
    void refreshToggle();
    void makeSequencePanel();
    void layoutOverlays();

    AppContext& m_context;
    const bool m_miniMode;
    bool m_showPomoSeq = false;
    bool m_sequenceRunning = false;
    PomodoroTimer* m_timer;
    PomodoroSequence* m_sequencePanel = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPushButton* m_toggle;
    QToolButton* m_exit = nullptr;
    QWidget* m_dragStrip = nullptr;
};

} // namespace hourbloom::ui
