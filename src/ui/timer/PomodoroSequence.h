#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace hourbloom {
class AppContext;
}

namespace hourbloom::ui {

class SequenceProgress;

// The sequence panel of the timer: the line of work periods and breaks, its
// progress while it runs, play and stop, white noise with its track, one more
// pomodoro, and the work length.
class PomodoroSequence final : public QWidget
{
    Q_OBJECT

public:
    explicit PomodoroSequence(AppContext& context, QWidget* parent = nullptr);

Q_SIGNALS:
    // "pomo-seq-running".
    void runningChanged(bool running);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void refresh();
    void refreshNoise();
    void showDuration();
    void confirmDuration();
    void leaveDuration();
    void alert(const QString& text);
    // The track menu of the white-noise button, built when first opened.
    void openTrackMenu();
    void chooseTrack(const QString& track);

    AppContext& m_context;
    QLabel* m_title;
    SequenceProgress* m_progress;
    QPlainTextEdit* m_text;
    QToolButton* m_start;
    QToolButton* m_stop;
    QToolButton* m_noise;
    QToolButton* m_insert;
    QLineEdit* m_duration;
    QWidget* m_tracks = nullptr;
    bool m_confirming = false;
};

} // namespace hourbloom::ui
