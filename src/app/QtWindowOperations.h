/*
 * Lets code written against ui::WindowOperations drive an actual Qt widget. The object keeps no
 * window state of its own, only a reference, so its answers follow changes made to the widget
 * elsewhere.
 */
#pragma once

#include "ui/shell/WindowOperations.h"

class QWidget;

namespace hourbloom {

// The window operations carried out on a real top-level widget.
class QtWindowOperations final : public ui::WindowOperations
{
public:
    explicit QtWindowOperations(QWidget& window) : m_window(window) {}

    bool setAlwaysOnTop(bool onTop) override;
    bool setDecorations(bool decorated) override;
    bool setSize(QSize logical) override;
    bool setPosition(QPoint physical) override;
    bool center() override;
    bool startDragging() override;

    QSize size() const override;
    QPoint position() const override;
    double scaleFactor() const override;
    QString title() const override;
    bool isAlwaysOnTop() const override;
    bool isDecorated() const override;
    bool isVisible() const override;
    bool isMaximized() const override;
    bool isMinimized() const override;
    bool isFocused() const override;
    QList<QRect> monitors() const override;

private:
    // Shared by setAlwaysOnTop() and setDecorations(); succeeds without touching the window if the
    // flag already matches.
    bool setFlag(Qt::WindowType flag, bool on);

    // Borrowed: the widget must outlive this object.
    QWidget& m_window;
};

} // namespace hourbloom
