#pragma once

#include <QLabel>

namespace hourbloom::ui {

// A line of text on a rounded background, as the day and the counts are shown.
class PillLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit PillLabel(QWidget* parent = nullptr);

    // Transparent: no background.
    void setPillColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::transparent;
};

} // namespace hourbloom::ui
