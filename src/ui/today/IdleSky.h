#pragma once

#include "ui/common/AnimationClock.h"

#include <QHash>
#include <QObject>
#include <QPixmap>

class QPainter;
class QRect;
class QWidget;

namespace hourbloom::ui {

// The sky of an idle period's title cell: six clouds drifting across on their
// paths. Frames are asked for by painting a sky; the clock stops on the first
// frame no sky is on screen for (scrolled away), and pauses while the window is
// hidden, minimised or not the active one, so it costs nothing then. Ten frames
// a second are enough for clouds this slow; the sky and each cloud are drawn
// once and then only placed.
class IdleSky final : public QObject
{
    Q_OBJECT

public:
    static constexpr int frameMs = 100;

    explicit IdleSky(QObject* parent = nullptr);

    // Paints the sky and its clouds in `cell` of `widget`; the clouds' paths
    // are fractions of its window's width.
    void paint(QPainter& painter, const QRect& cell, const QWidget& widget);
    // Whether frames are coming.
    bool isRunning() const { return m_clock.isRunning(); }
    void stop() { m_clock.stop(); }

Q_SIGNALS:
    // Time for the skies on screen to be painted again.
    void frame();

private:
    const QPixmap& sky(const QSize& size, qreal ratio);
    const QPixmap& puff(const QSize& size, qreal ratio);

    AnimationClock m_clock;
    QPixmap m_sky;
    QHash<quint64, QPixmap> m_puffs; // by width and height
};

} // namespace hourbloom::ui
