#include "ui/today/IdleSky.h"

#include "ui/common/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace hourbloom::ui {

namespace {

struct KeyFrame
{
    double at; // share of the cycle
    double x;  // share of the window's width
    double dy; // pixels
};

const KeyFrame pathA[] = {{0, 0, 0},      {0.2, 0.2, -8}, {0.4, 0.4, 5},
                          {0.6, 0.6, -6}, {0.8, 0.8, 4},  {1, 1.1, 0}};
const KeyFrame pathB[] = {{0, 0, 0},       {0.25, 0.25, 6},  {0.45, 0.45, -4},
                          {0.65, 0.65, 7}, {0.85, 0.85, -3}, {1, 1.1, 2}};
const KeyFrame pathC[] = {{0, 0, 0},       {0.15, 0.15, -5}, {0.35, 0.35, 8}, {0.55, 0.55, -7},
                          {0.75, 0.75, 3}, {0.9, 0.9, -4},   {1, 1.1, 1}};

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

const Cloud clouds[] = {
    {0.25, -0.08, 50, 30, pathA, 45, 1.5, 0, 0},   {0.45, -0.06, 40, 25, pathB, 50, 1.5, 2, -10},
    {0.35, -0.10, 60, 35, pathC, 40, 1.5, 1, -25}, {0.25, -0.08, 50, 30, pathA, 45, 3, 1, -15},
    {0.45, -0.06, 40, 30, pathC, 50, 1.5, 1, -45}, {0.35, -0.10, 60, 35, pathB, 50, 1.5, 1, -5},
};

// Where along its path a cloud is, evenly paced between the key frames.
std::pair<double, double> along(std::span<const KeyFrame> path, double share)
{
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

void paintPuff(QPainter& painter, const QRectF& box, double opacity)
{
    // A flat base with three lobes on top.
    QPainterPath puff;
    const double w = box.width();
    const double h = box.height();
    puff.addRoundedRect(QRectF(box.left(), box.top() + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    puff.addEllipse(QRectF(box.left() + w * 0.08, box.top() + h * 0.25, w * 0.42, h * 0.6));
    puff.addEllipse(QRectF(box.left() + w * 0.3, box.top(), w * 0.45, h * 0.75));
    puff.addEllipse(QRectF(box.left() + w * 0.55, box.top() + h * 0.3, w * 0.35, h * 0.55));
    puff.setFillRule(Qt::WindingFill);
    QColor white = themeColor(u"--color-background");
    white.setAlphaF(float(opacity));
    painter.fillPath(puff.simplified(), white);
}

} // namespace

IdleSky::IdleSky(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(frameMs);
    connect(&m_timer, &QTimer::timeout, this, &IdleSky::frame);
    m_age.start();
}

void IdleSky::paint(QPainter& painter, const QRect& cell, int windowWidth)
{
    painter.save();
    painter.setClipRect(cell);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sky replaces whatever the row's background would be.
    painter.fillRect(cell, themeColor(u"--color-background"));
    QLinearGradient sky(cell.topLeft(), cell.bottomRight()); // 135°
    sky.setColorAt(0, toQColor(theme::kit().idleSkyFrom));
    sky.setColorAt(0.5, toQColor(theme::kit().idleSkyMiddle));
    sky.setColorAt(1, toQColor(theme::kit().idleSkyTo));
    painter.fillRect(cell, sky);

    const double seconds = double(m_age.elapsed()) / 1000.0;
    for (const Cloud& cloud : clouds) {
        const double fade = std::clamp((seconds - cloud.fadeDelayS) / cloud.fadeInS, 0.0, 1.0);
        if (fade <= 0) {
            continue;
        }
        const double cycle = std::fmod(seconds - cloud.loopDelayS, cloud.loopS) / cloud.loopS;
        const auto [x, dy] = along(cloud.path, cycle);
        // Between 0.6 and 0.9 along the way.
        const double shimmer = 0.75 + 0.15 * std::sin(cycle * 2 * M_PI);
        const QRectF box(cell.left() + cloud.left * cell.width() + x * windowWidth,
                         cell.top() + cloud.top * cell.height() - cloud.height / 2 + dy,
                         cloud.width, cloud.height);
        if (box.intersects(cell)) {
            paintPuff(painter, box, shimmer * fade);
        }
    }
    painter.restore();
    if (!m_timer.isActive()) {
        m_timer.start();
    }
}

} // namespace hourbloom::ui
