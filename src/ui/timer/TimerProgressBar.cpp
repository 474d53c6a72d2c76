/*
 * Paints the timer's progress as rounded bars straight from the engine and the settings, keeping
 * no copy of either: each paint reads the percentage again, and so does the value given to a
 * screen reader. During a break one green bar of the theme's length is drawn and painting ends
 * there. Otherwise the period's bar, the red bar, the section letters and the dividers are laid
 * down in that order, later ones covering earlier ones. The engine and the settings store are held
 * by reference and must outlive the widget.
 */
#include "ui/timer/TimerProgressBar.h"

#include "core/store/SettingsStore.h"
#include "core/timer/TimerEngine.h"
#include "ui/common/Theme.h"
#include "ui/timer/TimerGeometry.h"

#include <QPainter>

namespace hourbloom::ui {

namespace {

constexpr double radius = 2.0;

// Lays the full rail first and the filled part over it from the left, so a bar at 0 percent still
// shows its rail. Percent is held to 0..100: in a box 175 wide, 40 fills 70 pixels and 130 fills
// 175.
void drawBar(QPainter& painter, const QRectF& box, double percent, const QColor& fill, double r)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(theme::kit().progressRail));
    painter.drawRoundedRect(box, r, r);
    if (percent > 0) {
        QRectF filled = box;
        filled.setWidth(box.width() * qBound(0.0, percent, 100.0) / 100.0);
        painter.setBrush(fill);
        painter.drawRoundedRect(filled, r, r);
    }
}

} // namespace

TimerProgressBar::TimerProgressBar(const TimerEngine& timer, const SettingsStore& settings,
                                   QWidget* parent)
    : QWidget(parent), m_timer(timer), m_settings(settings)
{
    setFixedHeight(int(timerbars::barHeight));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("番茄进度"));
    enableAccessibleParts();
}

std::optional<double> TimerProgressBar::partsValue() const
{
    return m_timer.progressPercentage();
}

QSize TimerProgressBar::sizeHint() const
{
    // The settings may ask for a bar shorter than the break's, so the hint takes the longer of the
    // two and either fits.
    const double length = timerbars::barLength(m_settings.settings());
    return QSize(int(qMax(length, double(theme::barLengthPx))), int(timerbars::barHeight));
}

void TimerProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double elapsed = m_timer.progressPercentage();

    if (m_timer.isBreaking()) {
        drawBar(painter, timerbars::barRect(width(), theme::barLengthPx), elapsed,
                themeColor(u"--color-green"), radius);
        return;
    }

    const Settings settings = m_settings.settings();
    // When gray, the fills take the rail's own colour, so the bars look empty whatever the
    // percentages are.
    const bool gray = m_timer.isGray();
    const QColor rail = toQColor(theme::kit().progressRail);
    const QRectF box = timerbars::barRect(width(), timerbars::barLength(settings));
    drawBar(painter, box, elapsed,
            gray ? rail : cssTextColor(settings.blueBarColor(), u"--color-blue"), radius);
    drawBar(painter, timerbars::redBarRect(box), timerbars::redFillPercentage(m_timer),
            gray ? rail : cssTextColor(settings.redBarColor(), u"--color-red"), 0.0);

    // Section labels and dividers on top.
    const QColor white = themeColor(u"--color-background");
    QFont labelFont = font();
    labelFont.setPixelSize(10);
    painter.setFont(labelFont);
    painter.setPen(white);
    // Shares of the bar's length, one more than there are labels: section i runs from bounds[i] to
    // bounds[i + 1]. On a 175 pixel bar the first "w" lies between 14 and 87.5.
    const double bounds[] = {0.0, 0.08, 0.50, 0.92, 0.96, 1.0};
    const QString labels[] = {QStringLiteral("r"), QStringLiteral("w"), QStringLiteral("w"),
                              QStringLiteral("r"), QStringLiteral("t")};
    for (int i = 0; i < 5; ++i) {
        const QRectF section(box.left() + box.width() * bounds[i], box.top(),
                             box.width() * (bounds[i + 1] - bounds[i]), box.height());
        painter.drawText(section, Qt::AlignCenter, labels[i]);
    }
    // Without antialiasing a divider at a fractional x stays one crisp line instead of two faint
    // ones. The loop leaves out the first and last bounds, so the bar's ends get no line.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i < 5; ++i) {
        const double x = box.left() + box.width() * bounds[i];
        painter.fillRect(QRectF(x, box.top(), 1.0, box.height()), white);
    }
}

} // namespace hourbloom::ui
