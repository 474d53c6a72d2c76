#pragma once

#include "core/timer/MinuteCountdown.h"
#include "core/timer/TimerButtons.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace hourbloom {
class AppContext;
}

namespace hourbloom::ui {

class ChoiceMenu;
class RoundButton;
class TimerProgressBar;

// State text, countdown, progress bars and the Wind up / Squash, Break / Stop
// and break-length buttons.
class PomodoroTimer final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int boxHeight = 140;
    static constexpr int sequenceBoxHeight = 100;

    explicit PomodoroTimer(AppContext& context, QWidget* parent = nullptr);

    // With the sequence panel shown the buttons give way to it.
    void setShowPomoSeq(bool show);
    // In mini mode the box loses its border and shadow.
    void setMiniMode(bool mini);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseBreakLength(const QString& choice);
    QString stateText() const;
    QString countdownText() const;
    static QString spokenCountdown(const MinuteCountdown::Line& line);
    void refresh();
    // The period's to-do under the phase line, or the offer to tick it.
    void refreshPeriod();
    void fitRows();

    AppContext& m_context;
    TimerButtons m_buttons;
    MinuteCountdown m_minutes;
    bool m_showPomoSeq = false;
    bool m_miniMode = false;
    int m_breakLength;
    QVBoxLayout* m_column;
    QSpacerItem* m_gapAbove;
    QSpacerItem* m_gapBelow;
    QLabel* m_state;
    QLabel* m_periodTodo;
    QPushButton* m_tickOffer;
    QLabel* m_countdown;
    TimerProgressBar* m_progress;
    QWidget* m_buttonRow;
    RoundButton* m_work;
    RoundButton* m_break;
    RoundButton* m_breakLengthButton;
    ChoiceMenu* m_menu;
};

} // namespace hourbloom::ui
