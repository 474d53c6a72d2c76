/*
 * Carries out window requests on one widget and reads its state afresh for each question.
 * Positions cross this interface in physical pixels and are converted by the scale factor, while
 * sizes and monitor areas stay in Qt's logical units. Both window flags are changed through
 * setFlag(), which restores visibility afterwards.
 */
#include "app/QtWindowOperations.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace hourbloom {

// Visibility is noted beforehand because setWindowFlag() hides the window; one that was hidden
// stays so. Asking for the present state returns early and spares a visible window the hide and
// show.
bool QtWindowOperations::setFlag(Qt::WindowType flag, bool on)
{
    if (m_window.windowFlags().testFlag(flag) == on) {
        return true;
    }
    const bool wasVisible = m_window.isVisible();
    m_window.setWindowFlag(flag, on);
    // Changing the flags re-creates the native window hidden.
    if (wasVisible) {
        m_window.show();
    }
    return true;
}

bool QtWindowOperations::setAlwaysOnTop(bool onTop)
{
    return setFlag(Qt::WindowStaysOnTopHint, onTop);
}

bool QtWindowOperations::setDecorations(bool decorated)
{
    return setFlag(Qt::FramelessWindowHint, !decorated);
}

// A negative side is refused, while 0 by 0 is valid and grows to the minimum. With a minimum of
// 300x400, a request for 200x900 gives 300x900.
bool QtWindowOperations::setSize(QSize logical)
{
    if (!logical.isValid()) {
        return false;
    }
    m_window.resize(logical.expandedTo(m_window.minimumSize()));
    return true;
}

// At scale 1.5, (300, 150) moves the widget to (200, 100). Rounding can shift a round trip by a
// pixel: 100 becomes 67, which position() reports as 101.
bool QtWindowOperations::setPosition(QPoint physical)
{
    const double scale = scaleFactor();
    m_window.move(QPoint(qRound(physical.x() / scale), qRound(physical.y() / scale)));
    return true;
}

bool QtWindowOperations::center()
{
    const QScreen* screen =
        m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return false;
    }
    // Uses the frame, not the client area, so the title bar counts when centring.
    QRect frame = m_window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    m_window.move(frame.topLeft());
    return true;
}

bool QtWindowOperations::startDragging()
{
    // Null until the native window has been created, in which case no drag can start.
    QWindow* handle = m_window.windowHandle();
    return handle && handle->startSystemMove();
}

QSize QtWindowOperations::size() const
{
    return m_window.size();
}

QPoint QtWindowOperations::position() const
{
    const QPoint logical = m_window.pos();
    const double scale = scaleFactor();
    return QPoint(qRound(logical.x() * scale), qRound(logical.y() * scale));
}

double QtWindowOperations::scaleFactor() const
{
    return m_window.devicePixelRatioF();
}

QString QtWindowOperations::title() const
{
    return m_window.windowTitle();
}

bool QtWindowOperations::isAlwaysOnTop() const
{
    return m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool QtWindowOperations::isDecorated() const
{
    return !m_window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool QtWindowOperations::isVisible() const
{
    return m_window.isVisible();
}

bool QtWindowOperations::isMaximized() const
{
    return m_window.isMaximized();
}

bool QtWindowOperations::isMinimized() const
{
    return m_window.isMinimized();
}

bool QtWindowOperations::isFocused() const
{
    return m_window.isActiveWindow();
}

QList<QRect> QtWindowOperations::monitors() const
{
    QList<QRect> result;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        result.append(screen->availableGeometry());
    }
    return result;
}

} // namespace hourbloom
