/*
 * Draws the steps as a strip of boxes and offers the same boxes to screen readers. setSteps()
 * comes first and clears the position, then setCurrent() moves it; -1 means that no run is on, and
 * a position past the last step means that all are done. Painting, stripe updates and accessible
 * parts share boxOf(), so they agree on where a step lies. The animation serves as a clock for the
 * stripes.
 */
#include "ui/timer/SequenceProgress.h"

#include "ui/common/Theme.h"
#include "ui/timer/TimerGeometry.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

namespace hourbloom::ui {

SequenceProgress::SequenceProgress(QWidget* parent) : QWidget(parent)
{
    enableAccessibleParts();
    setObjectName(QStringLiteral("sequenceProgress"));
    setFixedSize(stripWidth, 25);
    setAccessibleName(tr("序列进度"));
    // The stripes move 20 px a second, only over the current box.
    m_stripes.setStartValue(0.0);
    // Equal to the distance between stripes, so the jump from 20 back to 0 shows the same picture
    // and the loop has no visible seam.
    m_stripes.setEndValue(20.0);
    m_stripes.setDuration(1000);
    m_stripes.setLoopCount(-1);
    connect(&m_stripes, &QVariantAnimation::valueChanged, this, [this] {
        // Qt still counts a minimised window's widgets as visible, hence the second test.
        // followVisibility() starts the stripes again, for instance at the next show event.
        if (!isVisible() || window()->isMinimized()) {
            m_stripes.stop();
            return;
        }
        update(boxOf(m_current).toAlignedRect());
    });
}

void SequenceProgress::setSteps(const QList<sequence::Step>& steps)
{
    m_steps = steps;
    // The old position means nothing in a new list, so setCurrent() has to be called after this,
    // not before.
    m_current = -1;
    setFixedHeight(steps.isEmpty() ? 0 : 25);
    followVisibility();
    update();
}

void SequenceProgress::setCurrent(qsizetype step)
{
    // Taken before m_current moves, to compare with the value after. Going from -1 to step 0
    // leaves it at 0, so nothing is announced.
    const std::optional<double> before = partsValue();
    m_current = step;
    followVisibility();
    update();
    // A screen reader hears the strip move on, a step at a time.
    if (const std::optional<double> now = partsValue(); now && now != before) {
        QAccessibleValueChangeEvent moved(this, *now);
        QAccessible::updateAccessibility(&moved);
    }
}

void SequenceProgress::followVisibility()
{
    // The upper bound matters: a position past the last step has no box to stripe.
    const bool run = isVisible() && m_current >= 0 && m_current < m_steps.size();
    if (run && !isStriping()) {
        m_stripes.start();
    } else if (!run) {
        m_stripes.stop();
    }
}

QRectF SequenceProgress::boxOf(qsizetype step) const
{
    return timerbars::stepBox(m_steps, step, stripWidth);
}

QList<PaintedPart> SequenceProgress::accessibleParts() const
{
    QList<PaintedPart> parts;
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const sequence::Step& step = m_steps[i];
        PaintedPart part;
        part.name =
            step.work ? tr("工作 %1 分钟").arg(step.minutes) : tr("休息 %1 分钟").arg(step.minutes);
        // Before a run the steps have no status, so only their names are given.
        if (m_current >= 0) {
            part.description = i < m_current    ? tr("已完成")
                               : i == m_current ? tr("进行中")
                                                : tr("未开始");
        }
        part.rect = boxOf(i).toAlignedRect();
        part.role = QAccessible::ListItem;
        parts.append(part);
    }
    return parts;
}

// The share of minutes in finished steps, from 0 to 100; the current step doesn't count until it
// is over. With steps of 25, 5 and 25 minutes and the second one current, it is 25 of 55, about
// 45.5. Without any minutes there is no value, which also avoids dividing by zero.
std::optional<double> SequenceProgress::partsValue() const
{
    int total = 0;
    int done = 0;
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        total += m_steps[i].minutes;
        if (i < m_current) {
            done += m_steps[i].minutes;
        }
    }
    return total > 0 ? std::optional(100.0 * done / total) : std::nullopt;
}

void SequenceProgress::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const bool work = m_steps[i].work;
        QColor fill;
        if (m_current < 0) {
            fill = themeColor(work ? u"--color-red-light-transparent"
                                   : u"--color-green-light-transparent");
        } else if (i <= m_current) {
            fill = themeColor(work ? u"--color-red" : u"--color-green");
        } else {
            fill = themeColor(work ? u"--color-red-dark-transparent"
                                   : u"--color-green-dark-transparent");
        }
        const QRectF box = boxOf(i);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 2, 2);
        if (i == m_current) {
            // Diagonal stripes, 20 px apart, moving to the right.
            QPainterPath clip;
            clip.addRoundedRect(box, 2, 2);
            painter.save();
            painter.setClipPath(clip);
            painter.setBrush(themeColor(u"--color-background-light-transparent"));
            const double offset = m_stripes.currentValue().toReal();
            // A band leans to the right by the box's height, 20 px, so it spans 30 px in all.
            // Starting 40 px to the left keeps the left edge covered at every offset from 0 to 20.
            for (double x = box.left() - 40 + offset; x < box.right() + 20; x += 20) {
                const QPointF band[] = {{x, box.bottom()},
                                        {x + 10, box.bottom()},
                                        {x + 10 + box.height(), box.top()},
                                        {x + box.height(), box.top()}};
                painter.drawPolygon(band, 4);
            }
            // Lifts the clip; otherwise the boxes after this one would be cut away.
            painter.restore();
        }
    }
}

void SequenceProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followVisibility();
}

void SequenceProgress::hideEvent(QHideEvent* event)
{
    // Stopped directly: after a hide caused by minimising, isVisible() can still be true and
    // followVisibility() would let the stripes run on.
    m_stripes.stop();
    QWidget::hideEvent(event);
}

} // namespace hourbloom::ui
