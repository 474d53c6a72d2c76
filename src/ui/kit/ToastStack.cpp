/*
 * Keeps a host widget's toasts in a column at its top right. A new toast, a closed one and a
 * resize of the host, seen through an event filter, each end in arrange(), which works out the
 * positions afresh from the list.
 */
#include "ui/kit/ToastStack.h"

#include "ui/kit/Toast.h"

#include <QEvent>
#include <QWidget>

namespace hourbloom::ui {

ToastStack::ToastStack(QWidget& host) : QObject(&host), m_host(host)
{
    host.installEventFilter(this);
}

Toast* ToastStack::show(NoticeKind kind, const QString& title, const QString& content,
                        int durationMs, bool keepWhileHovered)
{
    auto* toast = new Toast(kind, title, content, durationMs, keepWhileHovered, &m_host);
    connect(toast, &Toast::closed, this, [this, toast] {
        m_toasts.removeAll(toast);
        arrange();
    });
    m_toasts.prepend(toast);
    while (m_toasts.size() > maxShown) {
        // The pointer is null if the toast was destroyed elsewhere. One dropped here never passes
        // through dismiss(), so it is taken off the list by hand.
        if (Toast* oldest = m_toasts.takeLast()) {
            oldest->deleteLater();
        }
    }
    // Wrapped text needs the height for the toast's fixed width, not a guess.
    const int height = toast->heightForWidth(Toast::width);
    toast->resize(Toast::width, height > 0 ? height : toast->sizeHint().height());
    toast->show();
    toast->raise();
    arrange();
    return toast;
}

bool ToastStack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_host && event->type() == QEvent::Resize) {
        arrange();
    }
    return QObject::eventFilter(watched, event);
}

void ToastStack::arrange()
{
    int y = topOffset;
    for (const QPointer<Toast>& toast : std::as_const(m_toasts)) {
        if (!toast) {
            continue;
        }
        toast->move(m_host.width() - Toast::width - margin, y);
        // No gap is added: with heights of 80 the tops are 36, 116 and 196.
        y += toast->height();
    }
}

} // namespace hourbloom::ui
