#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace hourbloom::ui {

// The " 🍅 " that shows for a moment where the caret landed: squashed at
// first, upright at half time, then gone; it never takes the pointer.
class CaretMark final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shownMs = 800;
    static constexpr int markWidth = 18;

    explicit CaretMark(QWidget* parent);

    void showAt(const QPoint& topLeft, int lineHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation m_time;
};

} // namespace hourbloom::ui
