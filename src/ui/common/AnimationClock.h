#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace hourbloom::ui {

// The time of an animation that plays only while its window is on screen and
// the active one: it pauses when the window is hidden, minimised or gives the
// focus to another (a locked screen takes it too), and goes on from where it
// was when the window comes back. A window left open all day then costs
// nothing while nobody looks at it. Frames fall on whole multiples of their
// period on the monotonic clock, so two animations of the same period share
// their wake-ups and their repaint.
class AnimationClock final : public QObject
{
    Q_OBJECT

public:
    AnimationClock(int frameMs, QObject* parent = nullptr);

    // Frames are wanted for an animation shown in `widget`'s window.
    void start(const QWidget& widget);
    // No more frames are wanted.
    void stop();
    // Whether frames are coming now.
    bool isRunning() const { return m_frames.isActive(); }
    // The animation's own time: what it ran, its pauses left out.
    qint64 elapsedMs() const;

Q_SIGNALS:
    // Time for the animation to be painted again.
    void frame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs or pauses, as the window and the wish allow.
    void follow();

    // The next frame, on the next multiple of the period.
    void schedule();

    QTimer m_frames;
    int m_frameMs;
    QPointer<QWidget> m_window;
    bool m_wanted = false;
    QElapsedTimer m_since; // valid while running
    qint64 m_banked = 0;   // run before the last pause
};

} // namespace hourbloom::ui
