#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace hourbloom::ui {

// What the interface may do to its main window, and nothing more.
class WindowOperations
{
public:
    virtual ~WindowOperations() = default;

    virtual bool setAlwaysOnTop(bool onTop) = 0;
    virtual bool setDecorations(bool decorated) = 0;
    // Logical pixels; a size below the minimum ends at the minimum.
    virtual bool setSize(QSize logical) = 0;
    // Physical pixels of the window's top-left corner.
    virtual bool setPosition(QPoint physical) = 0;
    virtual bool center() = 0;
    // Hands the window to the system's move loop while the mouse button is down.
    virtual bool startDragging() = 0;

    virtual QSize size() const = 0;      // logical
    virtual QPoint position() const = 0; // physical
    virtual double scaleFactor() const = 0;
    virtual QString title() const = 0;
    virtual bool isAlwaysOnTop() const = 0;
    virtual bool isDecorated() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isFocused() const = 0;
    virtual QList<QRect> monitors() const = 0; // available geometries, logical
};

} // namespace hourbloom::ui
