/*
 * Lays out the modal progress card and drives the light that runs over its line. One endless
 * animation, m_run, supplies the position: each new value repaints the line, which reads that
 * value while painting. Show, hide and window state events start and stop the animation, so it
 * runs only while there is something to see. Close requests are ignored, so the card goes away
 * only when its owner hides it.
 */
#include "ui/shell/UpdateProgressCard.h"

#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

// The progress line, always full, with a light running across it.
class RunningLine final : public QWidget
{
public:
    // The animation belongs to the card; the line keeps a reference and only reads its current
    // value.
    RunningLine(const QVariantAnimation& run, QWidget* parent) : QWidget(parent), m_run(run)
    {
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF bar = rect();
        const QColor color = toQColor(theme::kit().updateProgress);
        painter.setBrush(color);
        painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
        const double at = m_run.currentValue().toDouble();
        // x is the light's leading edge, with the light trailing 60 px behind it. On a bar 402 px
        // wide, a value of 0.5 puts it from 141 to 201.
        const double x = bar.left() + at * bar.width();
        QLinearGradient light(x - 60, 0, x, 0);
        // Both ends use the same colour and differ only in alpha, so the light fades in from its
        // tail to its leading edge.
        QColor clear = themeColor(u"--color-background");
        clear.setAlphaF(0);
        QColor bright = themeColor(u"--color-background");
        bright.setAlphaF(0.5);
        light.setColorAt(0, clear);
        light.setColorAt(1, bright);
        painter.setBrush(light);
        // Cut to the bar, because at both ends of a run the light lies partly or wholly outside
        // it.
        painter.drawRoundedRect(QRectF(x - 60, bar.top(), 60, bar.height()).intersected(bar),
                                bar.height() / 2, bar.height() / 2);
    }

private:
    const QVariantAnimation& m_run;
};

} // namespace

UpdateProgressCard::UpdateProgressCard(QWidget* parent) : QDialog(parent)
{
    QPalette white = palette();
    white.setColor(QPalette::Window, themeColor(u"--color-background"));
    setPalette(white);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("updateProgress"));
    setWindowTitle(tr("正在更新应用"));
    setModal(true);
    setFixedWidth(cardWidth);
    // No close button: only the flow ends it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(12);
    auto* title = new QLabel(tr("正在更新应用"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    column->addWidget(title);
    m_run.setStartValue(0.0);
    // Running past 1 lets the tail leave the line before the next loop. The line is 450 - 2 * 24 =
    // 402 px wide, so at 1.2 the edge is at 482.4 and the tail at 422.4, beyond the right end.
    m_run.setEndValue(1.2);
    m_run.setDuration(1600);
    // A loop count of -1 repeats until stop() is called.
    m_run.setLoopCount(-1);
    m_line = new RunningLine(m_run, this);
    m_line->setAccessibleName(tr("更新进度"));
    connect(&m_run, &QVariantAnimation::valueChanged, m_line, qOverload<>(&QWidget::update));
    column->addWidget(m_line);
    m_text = new QLabel(this);
    column->addWidget(m_text);
    auto* wait = new QLabel(tr("请耐心等待，更新完成后应用将自动重启"), this);
    QFont small = wait->font();
    small.setPixelSize(12);
    wait->setFont(small);
    wait->setStyleSheet(
        QStringLiteral("color: %1; margin-top: 4px;").arg(cssColor(u"--color-text-secondary")));
    column->addWidget(wait);
}

void UpdateProgressCard::setText(const QString& text)
{
    m_text->setText(text);
}

bool UpdateProgressCard::isRunning() const
{
    return m_run.state() == QAbstractAnimation::Running;
}

void UpdateProgressCard::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the card open; hide() sends no close event and still works.
    event->ignore();
}

void UpdateProgressCard::showEvent(QShowEvent* event)
{
    m_run.start();
    QDialog::showEvent(event);
}

void UpdateProgressCard::hideEvent(QHideEvent* event)
{
    m_run.stop();
    QDialog::hideEvent(event);
}

void UpdateProgressCard::changeEvent(QEvent* event)
{
    // A minimised window shows nothing that moves.
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized()) {
            m_run.stop();
        } else if (isVisible()) {
            // Restored from minimised, the light starts again; a hidden card waits for showEvent()
            // instead.
            m_run.start();
        }
    }
    QDialog::changeEvent(event);
}

} // namespace hourbloom::ui
