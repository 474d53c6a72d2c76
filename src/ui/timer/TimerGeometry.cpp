/*
 * Stateless arithmetic that turns settings, engine times and sequence steps into rectangles and
 * percentages for the painting code.
 */
#include "ui/timer/TimerGeometry.h"

#include "core/common/ThemeColors.h"
#include "core/store/Settings.h"
#include "core/timer/TimerEngine.h"

#include <algorithm>

namespace hourbloom::ui::timerbars {

double barLength(const Settings& settings)
{
    return theme::resolveLengthPx(settings.barLength()).value_or(double(theme::barLengthPx));
}

QRectF barRect(double width, double length)
{
    return QRectF((width - length) / 2.0, 0, length, barHeight);
}

QRectF redBarRect(const QRectF& bar)
{
    return QRectF(bar.left() + bar.width() * TimerEngine::redBarOffsetPercentage, bar.top(),
                  bar.width() * TimerEngine::redBarPercentage, bar.height());
}

double redFillPercentage(const TimerEngine& timer)
{
    const int total = timer.totalTime();
    if (total == 0) {
        return 0.0;
    }
    const double elapsed = timer.progressPercentage();
    // Durations are in minutes and the total in seconds. With r1 5, w 10 and a total of 1800, the
    // span runs from 16.7 to 83.3, so 50 elapsed gives 50. An empty span is caught by the returns
    // below, before the division.
    const double start = timer.r1Duration() * 60.0 / total * 100.0;
    const double end = (timer.r1Duration() + 2 * timer.wDuration()) * 60.0 / total * 100.0;
    if (elapsed <= start) {
        return 0.0;
    }
    if (elapsed >= end) {
        return 100.0;
    }
    return (elapsed - start) / (end - start) * 100.0;
}

QRectF stepBox(const QList<sequence::Step>& steps, qsizetype step, double stripWidth)
{
    int total = 0;
    for (const sequence::Step& s : steps) {
        total += s.minutes;
    }
    if (step < 0 || step >= steps.size() || total <= 0) {
        return {};
    }
    double x = 0;
    for (qsizetype i = 0; i < step; ++i) {
        x += double(steps[i].minutes) / total * stripWidth;
    }
    const double w = double(steps[step].minutes) / total * stripWidth;
    // Half a pixel off each side leaves a 1 px gap between neighbours. For 25 and 5 minutes on 196
    // px, the second box starts at 163.8 and is 31.7 wide.
    return QRectF(x + 0.5, 2.5, std::max(0.0, w - 1), 20);
}

} // namespace hourbloom::ui::timerbars
