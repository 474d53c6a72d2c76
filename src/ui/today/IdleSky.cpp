/*
 * Paints a gradient sky with drifting clouds into a cell, working out each position from the time
 * on m_clock, so no paint depends on where the last one left the clouds. paint() places the kept
 * sky picture, then each cloud that is in view, and then asks the clock for further frames. The
 * clock's frame signal is passed on for the owner to paint again, which closes the loop. The drawn
 * pictures are shared by the cells painted through one object.
 */
#include "ui/today/IdleSky.h"

#include "ui/common/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace hourbloom::ui {

namespace {

// One point of a cloud's path. `at` must rise from 0 to 1 within a path, or along() picks the
// wrong pair.
struct KeyFrame
{
    double at; // share of the cycle
    double x;  // share of the window's width
    double dy; // pixels
};

// The paths end at 1.1 window widths, so a cloud has left the cell by the time its cycle jumps
// back to 0.
const KeyFrame pathA[] = {{0, 0, 0},      {0.2, 0.2, -8}, {0.4, 0.4, 5},
                          {0.6, 0.6, -6}, {0.8, 0.8, 4},  {1, 1.1, 0}};
const KeyFrame pathB[] = {{0, 0, 0},       {0.25, 0.25, 6},  {0.45, 0.45, -4},
                          {0.65, 0.65, 7}, {0.85, 0.85, -3}, {1, 1.1, 2}};
const KeyFrame pathC[] = {{0, 0, 0},       {0.15, 0.15, -5}, {0.35, 0.35, 8}, {0.55, 0.55, -7},
                          {0.75, 0.75, 3}, {0.9, 0.9, -4},   {1, 1.1, 1}};

// Sizes are in pixels and times in seconds. `path` only points at one of the arrays above and does
// not own it.
struct Cloud
{
    double top;  // share of the cell's height
    double left; // share of the cell's width where the path starts
    double width;
    double height;
    std::span<const KeyFrame> path;
    double loopS;
    double fadeInS;
    double fadeDelayS;
    double loopDelayS; // negative: starts that far into its cycle
};

// Clouds that share a path have different loop delays, which keeps them apart on it.
const Cloud clouds[] = {
    {0.25, -0.08, 50, 30, pathA, 45, 1.5, 0, 0},   {0.45, -0.06, 40, 25, pathB, 50, 1.5, 2, -10},
    {0.35, -0.10, 60, 35, pathC, 40, 1.5, 1, -25}, {0.25, -0.08, 50, 30, pathA, 45, 3, 1, -15},
    {0.45, -0.06, 40, 30, pathC, 50, 1.5, 1, -45}, {0.35, -0.10, 60, 35, pathB, 50, 1.5, 1, -5},
};

// Where along its path a cloud is, evenly paced between the key frames.
std::pair<double, double> along(std::span<const KeyFrame> path, double share)
{
    // Takes the first frame at or after `share` and blends it with the one before. On pathA a
    // share of 0.3 is halfway from 0.2 to 0.4, giving x = 0.3 and dy = -1.5. Two frames with the
    // same `at` would divide by zero, hence the check on b.at.
    for (size_t i = 1; i < path.size(); ++i) {
        if (share <= path[i].at) {
            const KeyFrame& a = path[i - 1];
            const KeyFrame& b = path[i];
            const double t = b.at > a.at ? (share - a.at) / (b.at - a.at) : 0;
            return {a.x + (b.x - a.x) * t, a.dy + (b.dy - a.dy) * t};
        }
    }
    return {path.back().x, path.back().dy};
}

} // namespace

IdleSky::IdleSky(QObject* parent) : QObject(parent), m_clock(frameMs, this)
{
    m_clock.setObjectName(QStringLiteral("idleSky"));
    connect(&m_clock, &AnimationClock::frame, this, &IdleSky::frame);
}

const QPixmap& IdleSky::sky(const QSize& size, qreal ratio)
{
    // One picture is kept, so it is drawn again when the cell's size in device pixels changes.
    // Setting the ratio lets the drawing below use the cell's own coordinates.
    if (m_sky.size() != size * ratio) {
        m_sky = QPixmap(size * ratio);
        m_sky.setDevicePixelRatio(ratio);
        QPainter painter(&m_sky);
        const QRect cell(QPoint(), size);
        // The sky replaces whatever the row's background would be.
        painter.fillRect(cell, themeColor(u"--color-background"));
        QLinearGradient gradient(cell.topLeft(), cell.bottomRight()); // 135°
        gradient.setColorAt(0, toQColor(theme::kit().idleSkyFrom));
        gradient.setColorAt(0.5, toQColor(theme::kit().idleSkyMiddle));
        gradient.setColorAt(1, toQColor(theme::kit().idleSkyTo));
        painter.fillRect(cell, gradient);
    }
    return m_sky;
}

const QPixmap& IdleSky::puff(const QSize& size, qreal ratio)
{
    // Width in the upper 32 bits and height in the lower keep 50 by 30 apart from 30 by 50. The
    // ratio is not in the key: a puff drawn for another ratio is replaced.
    const quint64 key = (quint64(size.width()) << 32) | quint64(size.height());
    auto found = m_puffs.find(key);
    if (found == m_puffs.end() || found->devicePixelRatio() != ratio) {
        QPixmap pixmap(size * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A flat base with three lobes on top.
        QPainterPath shape;
        const double w = size.width();
        const double h = size.height();
        shape.addRoundedRect(QRectF(0, h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
        shape.addEllipse(QRectF(w * 0.08, h * 0.25, w * 0.42, h * 0.6));
        shape.addEllipse(QRectF(w * 0.3, 0, w * 0.45, h * 0.75));
        shape.addEllipse(QRectF(w * 0.55, h * 0.3, w * 0.35, h * 0.55));
        // The base and the lobes overlap, and the default odd-even rule would leave holes there;
        // winding fill counts the overlaps as inside.
        shape.setFillRule(Qt::WindingFill);
        painter.fillPath(shape.simplified(), themeColor(u"--color-background"));
        painter.end();
        found = m_puffs.insert(key, pixmap);
    }
    return *found;
}

void IdleSky::paint(QPainter& painter, const QRect& cell, const QWidget& widget)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const int windowWidth = widget.window()->width();
    painter.save();
    painter.setClipRect(cell);
    painter.drawPixmap(cell.topLeft(), sky(cell.size(), ratio));

    const double seconds = double(m_clock.elapsedMs()) / 1000.0;
    for (const Cloud& cloud : clouds) {
        // Zero until the delay is over, then rising to one: the third cloud, with delay 1 and fade
        // 1.5, is at 0.5 after 1.75 seconds.
        const double fade = std::clamp((seconds - cloud.fadeDelayS) / cloud.fadeInS, 0.0, 1.0);
        if (fade <= 0) {
            continue;
        }
        // Taking away a negative delay adds to the time: 5 seconds in, the second cloud is at (5 +
        // 10) / 50 = 0.3 of its path.
        const double cycle = std::fmod(seconds - cloud.loopDelayS, cloud.loopS) / cloud.loopS;
        const auto [x, dy] = along(cloud.path, cycle);
        // Between 0.6 and 0.9 along the way.
        const double shimmer = 0.75 + 0.15 * std::sin(cycle * 2 * M_PI);
        // Whole pixels: the picture is placed, never resampled.
        const QRect box(
            int(std::lround(cell.left() + cloud.left * cell.width() + x * windowWidth)),
            int(std::lround(cell.top() + cloud.top * cell.height() - cloud.height / 2 + dy)),
            int(cloud.width), int(cloud.height));
        if (box.intersects(cell)) {
            painter.setOpacity(shimmer * fade);
            painter.drawPixmap(box.topLeft(), puff(box.size(), ratio));
        }
    }
    painter.restore();
    // Asked for on each paint, not once, since painting is what tells the clock that a sky is
    // still on screen.
    m_clock.start(widget);
}

} // namespace hourbloom::ui
