#pragma once

#include "ui/kit/NoticeKind.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace hourbloom::ui {

class Toast;

// The window's notifications, stacked at its top right, newest at the top.
class ToastStack final : public QObject
{
    Q_OBJECT

public:
    static constexpr int margin = 12;
    static constexpr int topOffset = 36; // below the header
    static constexpr int maxShown = 5;

    explicit ToastStack(QWidget& host);

    Toast* show(NoticeKind kind, const QString& title, const QString& content, int durationMs,
                bool keepWhileHovered = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();

    QWidget& m_host;
    QList<QPointer<Toast>> m_toasts; // newest first
};

} // namespace hourbloom::ui
