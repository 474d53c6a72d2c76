/*
 * Sends frame() on a shared time grid while an animation is wanted and its window is visible, not
 * minimised and active. start(), stop() and the window's events all lead to follow(), which alone
 * starts or pauses the run.
 */
#include "ui/common/AnimationClock.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace hourbloom::ui {

// A period of at least 1 keeps the modulo in schedule() from dividing by zero.
AnimationClock::AnimationClock(int frameMs, QObject* parent)
    : QObject(parent), m_frames(this), m_frameMs(std::max(frameMs, 1))
{
    m_frames.setObjectName(QStringLiteral("animationFrames"));
    m_frames.setSingleShot(true);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // The timer is armed before the signal, so a slot that calls stop() finds it active and
        // can stop it.
        schedule();
        Q_EMIT frame();
    });
}

void AnimationClock::schedule()
{
    const qint64 now = QDeadlineTimer::current(Qt::PreciseTimer).deadline();
    // With a period of 100 and a clock at 1234 the wait is 66, up to 1300; on a multiple it is the
    // full 100.
    m_frames.start(int(m_frameMs - now % m_frameMs));
}

void AnimationClock::start(const QWidget& widget)
{
    QWidget* window = widget.window();
    if (window != m_window) {
        if (m_window) {
            m_window->removeEventFilter(this);
        }
        m_window = window;
        window->installEventFilter(this);
    }
    m_wanted = true;
    follow();
}

void AnimationClock::stop()
{
    m_wanted = false;
    follow();
}

qint64 AnimationClock::elapsedMs() const
{
    return m_banked + (m_since.isValid() ? m_since.elapsed() : 0);
}

bool AnimationClock::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // Told before the window's own handlers run: look once they have.
        QMetaObject::invokeMethod(this, &AnimationClock::follow, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AnimationClock::follow()
{
    const bool play = m_wanted && m_window && m_window->isVisible() && !m_window->isMinimized() &&
                      m_window->isActiveWindow();
    if (play && !m_frames.isActive()) {
        m_since.start();
        schedule();
    } else if (!play && m_frames.isActive()) {
        // The run is banked before its timer is invalidated: after 3000 ms, a pause and 500 ms
        // more, elapsedMs() gives 3500.
        m_banked += m_since.elapsed();
        m_since.invalidate();
        m_frames.stop();
    }
}

} // namespace hourbloom::ui
