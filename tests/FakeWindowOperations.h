/*
 * Records window requests as text and keeps just enough state to answer the queries. Size requests
 * really resize the wrapped widget, and the on-top and decoration flags are remembered; moving,
 * centring and dragging are only written down. The remaining queries either read the widget or
 * give fixed answers, such as a single 1920x1080 monitor at scale 1.
 */
#pragma once

#include "ui/shell/WindowOperations.h"

#include <QStringList>
#include <QWidget>

// Acts on a plain widget the way a window manager would, and writes down every
// request: "onTop 1", "decorations 0", "size 221x140", "position 400,400", "center", "drag".
class FakeWindowOperations final : public hourbloom::ui::WindowOperations
{
public:
    // The widget is borrowed and must outlive this object.
    explicit FakeWindowOperations(QWidget& window) : m_window(window) {}

    QStringList calls;
    // While set, on-top requests are still recorded but return false, and isAlwaysOnTop() keeps
    // its former value.
    bool refuseOnTop = false;
    // The frame a real window manager takes off the inner width.
    int frameWidth = 0;

    bool setAlwaysOnTop(bool onTop) override
    {
        calls.append(QStringLiteral("onTop %1").arg(onTop));
        if (refuseOnTop) {
            return false;
        }
        m_onTop = onTop;
        return true;
    }
    bool setDecorations(bool decorated) override
    {
        calls.append(QStringLiteral("decorations %1").arg(decorated));
        m_decorated = decorated;
        return true;
    }
    bool setSize(QSize logical) override
    {
        calls.append(QStringLiteral("size %1x%2").arg(logical.width()).arg(logical.height()));
        // The frame comes off after the minimum has been applied, and the record above keeps the
        // size asked for. With frameWidth 10 and no minimum size, a request for 221x140 is logged
        // as "size 221x140" and leaves the widget at 211x140.
        m_window.resize(logical.expandedTo(m_window.minimumSize()) - QSize(frameWidth, 0));
        return true;
    }
    // The widget does not move, so position() goes on returning its old place.
    bool setPosition(QPoint physical) override
    {
        calls.append(QStringLiteral("position %1,%2").arg(physical.x()).arg(physical.y()));
        return true;
    }
    bool center() override
    {
        calls.append(QStringLiteral("center"));
        return true;
    }
    bool startDragging() override
    {
        calls.append(QStringLiteral("drag"));
        return true;
    }
    QSize size() const override { return m_window.size(); }
    QPoint position() const override { return m_window.pos(); }
    double scaleFactor() const override { return 1.0; }
    QString title() const override { return m_window.windowTitle(); }
    bool isAlwaysOnTop() const override { return m_onTop; }
    bool isDecorated() const override { return m_decorated; }
    bool isVisible() const override { return m_window.isVisible(); }
    bool isMaximized() const override { return false; }
    bool isMinimized() const override { return false; }
    bool isFocused() const override { return true; }
    QList<QRect> monitors() const override { return {QRect(0, 0, 1920, 1080)}; }

    // Hands over the calls so far and empties the list, so the next check sees only what came
    // after this one.
    QStringList take() { return std::exchange(calls, {}); }

private:
    QWidget& m_window;
    bool m_onTop = false;
    bool m_decorated = true;
};
