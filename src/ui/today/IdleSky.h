#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QPainter;
class QRect;

namespace hourbloom::ui {

// The sky of an idle period's title cell: six clouds drifting across on their
// paths. Frames are asked for by painting a sky; the clock stops on the first
// frame no sky is on screen for (hidden, minimised, scrolled away), so it costs
// nothing then.
class IdleSky final : public QObject
{
    Q_OBJECT

public:
    static constexpr int frameMs = 50;

    explicit IdleSky(QObject* parent = nullptr);

    // Paints the sky and its clouds in `cell`; the clouds' paths are fractions
    // of `windowWidth`.
    void paint(QPainter& painter, const QRect& cell, int windowWidth);
    // Whether frames are coming.
    bool isRunning() const { return m_timer.isActive(); }
    void stop() { m_timer.stop(); }

Q_SIGNALS:
    // Time for the skies on screen to be painted again.
    void frame();

private:
    QTimer m_timer;
    QElapsedTimer m_age;
};

} // namespace hourbloom::ui
