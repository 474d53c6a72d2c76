#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

namespace hourbloom::ui {

// Floats one widget over its parent. A press anywhere on it (but in a text
// field) and a move of more than 5 pixels drags it, kept inside the parent.
class DraggablePanel final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dragThreshold = 5;
    static constexpr int edgeGap = 20;

    DraggablePanel(QWidget* content, QWidget* parent);

    // Back to the bottom right corner, forgetting where it was dropped.
    void forgetPlace();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QPoint clamped(QPoint topLeft) const;
    bool isOwn(QObject* object) const;

    QWidget* m_content;
    std::optional<QPoint> m_remembered;
    std::optional<QPoint> m_pressGlobal;
    QPoint m_pressTopLeft;
    bool m_dragging = false;
};

} // namespace hourbloom::ui
