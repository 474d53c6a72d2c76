/*
 * Hands each request on to the window and remembers the outcome. The flag a toggle inverts changes
 * only when the window accepts.
 */
#include "ui/shell/AlwaysOnTopControl.h"

#include "ui/shell/WindowOperations.h"

#include <QLoggingCategory>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcWindow, "hourbloom.ui.window")

AlwaysOnTopControl::AlwaysOnTopControl(WindowOperations& window, QObject* parent)
    : QObject(parent), m_window(window)
{
}

bool AlwaysOnTopControl::setAlwaysOnTop(bool onTop)
{
    // A call made from inside the window's own change ends here, leaving the running request's
    // error and result alone.
    if (m_isLoading) {
        return false;
    }
    m_isLoading = true;
    m_error.clear();
    const bool ok = m_window.setAlwaysOnTop(onTop);
    if (ok) {
        m_isAlwaysOnTop = onTop;
        qCInfo(lcWindow).noquote() << "窗口置顶状态: " << onTop;
    } else {
        m_error = tr("设置窗口置顶失败");
        qCCritical(lcWindow).noquote() << "设置窗口置顶失败:" << m_error;
    }
    m_isLoading = false;
    return ok;
}

} // namespace hourbloom::ui
