#pragma once

#include <QWidget>

namespace hourbloom::ui {

// A small dark bubble above a point ("双击编辑"); it never takes the pointer.
class HintBubble final : public QWidget
{
    Q_OBJECT

public:
    explicit HintBubble(const QString& text, QWidget* parent);

    // Shows the bubble with its bottom centre at `point` (in the parent's coordinates).
    void showAbove(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace hourbloom::ui
