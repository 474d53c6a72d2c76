#pragma once

#include <QAbstractButton>
#include <QColor>

namespace hourbloom::ui {

// The kit's small switch: a rail with a round knob, checked to the right.
// Space toggles it; its rail colours are set by the view.
class KitSwitch final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit KitSwitch(QWidget* parent = nullptr);

    void setRailColors(const QColor& on, const QColor& off);
    QSize sizeHint() const override { return {34, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_on;
    QColor m_off;
};

} // namespace hourbloom::ui
