#pragma once

#include <QWidget>

namespace hourbloom::ui {

// A drag handle between two panels of the home page, for one size in pixels:
// dragged across (or moved with the arrow keys when focused), the size
// follows the pointer within its range; the panel follows at once and the
// size is reported when the drag ends.
class PanelResizer final : public QWidget
{
    Q_OBJECT

public:
    enum class Direction
    {
        Vertical,   // a horizontal bar dragged up and down
        Horizontal, // a vertical bar dragged sideways
    };
    static constexpr int thickness = 8;
    static constexpr int keyStep = 10;

    // `inverted`: dragging towards the start makes the size larger.
    PanelResizer(Direction direction, int minimum, int maximum, bool inverted,
                 QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

Q_SIGNALS:
    // While dragging, for the panel to follow.
    void moved(int value);
    // Once per drag or key press, for the setting to be written.
    void finished(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int along(const QPointF& globalPosition) const;
    int clamped(int value) const;

    Direction m_direction;
    int m_minimum;
    int m_maximum;
    bool m_inverted;
    int m_value = 0;
    bool m_dragging = false;
    bool m_hovered = false;
    int m_pressAt = 0;
    int m_valueAtPress = 0;
};

} // namespace hourbloom::ui
