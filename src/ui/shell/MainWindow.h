#pragma once

#include <QWidget>

namespace hourbloom::ui {

// The one window, "main": 1000 x 600 at start, never smaller than 220 x 140.
class MainWindow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize initialWindowSize{1000, 600};
    static constexpr QSize minimumWindowSize{220, 140};

    explicit MainWindow(QWidget* parent = nullptr);

Q_SIGNALS:
    // After the window has painted for the first time.
    void firstFramePainted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_painted = false;
};

} // namespace hourbloom::ui
