#pragma once

#include <QWidget>

namespace hourbloom::ui {

// A button's badge: a dot at its top right that turns red under the pointer.
// A click on the badge outside the button it holds is `clicked`.
class DotBadge final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dotSize = 8;

    // The badge takes `content` (a button) as its child, 4 px below its top.
    DotBadge(QWidget* content, const QString& tip, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setDotHovered(bool hovered);

    bool m_dotHovered = false;
};

} // namespace hourbloom::ui
