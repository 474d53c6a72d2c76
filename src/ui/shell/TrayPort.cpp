/*
 * Passes the tray operations on to Qt's system tray icon, choosing the icon colour from the timer
 * state.
 */
#include "ui/shell/TrayPort.h"

#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace hourbloom::ui {

// Defined here so that the header needs no Qt tray include.
struct QtTrayPort::Icon
{
    QSystemTrayIcon tray;
};

QtTrayPort::QtTrayPort() : m_icon(std::make_unique<Icon>()) {}

// Defaulted here, where Icon is complete, because the unique_ptr has to delete it.
QtTrayPort::~QtTrayPort() = default;

bool QtTrayPort::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayPort::show(QMenu& menu)
{
    // Qt does not take ownership of the menu; it stays the caller's and must live as long as the
    // tray uses it.
    m_icon->tray.setContextMenu(&menu);
    m_icon->tray.show();
}

void QtTrayPort::setState(TimerEngine::State state, const QString& tip)
{
    // Red while working, blue on a break, grey when idle.
    const QStringView colour = state == TimerEngine::State::Working    ? u"--color-red"
                               : state == TimerEngine::State::Breaking ? u"--color-blue"
                                                                       : u"--color-text-secondary";
    m_icon->tray.setIcon(fluentIcon(u"timer_24_regular", themeColor(colour)));
    m_icon->tray.setToolTip(tip);
}

void QtTrayPort::showMessage(const QString& title, const QString& body)
{
    // The 5000 is in milliseconds, and the desktop may treat it as a mere hint.
    m_icon->tray.showMessage(title, body, QSystemTrayIcon::Information, 5000);
}

} // namespace hourbloom::ui
