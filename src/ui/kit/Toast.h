#pragma once

#include "ui/kit/NoticeKind.h"

#include <QFrame>
#include <QTimer>

class QPushButton;

namespace hourbloom::ui {

// One notification: icon, title, content and a close button; it closes by
// itself after its time, which waits while the pointer rests on it if asked.
class Toast final : public QFrame
{
    Q_OBJECT

public:
    static constexpr int width = 330;

    Toast(NoticeKind kind, const QString& title, const QString& content, int durationMs,
          bool keepWhileHovered, QWidget* parent);

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void dismiss();

    QTimer m_timer;
    bool m_keepWhileHovered;
    QPushButton* m_close;
};

} // namespace hourbloom::ui
