#pragma once

#include <QWidget>

namespace hourbloom::ui {

// Lays its child widgets out in rows that wrap, with even gaps; its height
// follows its width.
class ChipFlow final : public QWidget
{
    Q_OBJECT

public:
    explicit ChipFlow(int gap, QWidget* parent = nullptr);

    // Replaces the children shown, in order; the old ones are deleted.
    void setItems(const QList<QWidget*>& items);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int arrange(int width, bool apply) const;

    int m_gap;
    QList<QWidget*> m_items;
};

} // namespace hourbloom::ui
