#pragma once

#include <QLabel>
#include <QTimer>

namespace hourbloom::ui {

// The small message of the day's tables: one line near the bottom right
// corner of the window, gone 2 seconds after it was shown.
class MessageBubble final : public QLabel
{
    Q_OBJECT

public:
    static constexpr int shownMs = 2000;
    static constexpr int bubbleWidth = 200;

    explicit MessageBubble(QWidget* window);

    void showMessage(const QString& text, int forMs = shownMs);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_hide;
};

} // namespace hourbloom::ui
