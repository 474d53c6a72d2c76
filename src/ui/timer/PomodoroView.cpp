/*
 * Stacks the timer box and the sequence panel, and lays the mode toggle and the mini-mode controls
 * over them. It doesn't switch modes itself: a click only emits a signal, and the sequence appears
 * when setShowPomoSeq() is called from outside. Each change of height ends in reportSize(), with a
 * size picked from m_showPomoSeq and m_sequenceRunning, so both must be up to date before it is
 * emitted.
 */
#include "ui/timer/PomodoroView.h"

#include "core/shell/AppContext.h"
#include "core/timer/TimerEngine.h"
#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/timer/PomodoroSequence.h"
#include "ui/timer/PomodoroTimer.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcPanel, "hourbloom.ui.timer")

PomodoroView::PomodoroView(AppContext& context, bool miniMode, QWidget* parent)
    : QWidget(parent), m_context(context), m_miniMode(miniMode)
{
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_timer = new PomodoroTimer(context, this);
    m_timer->setMiniMode(miniMode);
    column->addWidget(m_timer);

    // The sequence panel is made when it is first shown.
    m_column = column;
    // Takes up spare height at the bottom; makeSequencePanel() inserts its panel above it, right
    // after the timer box.
    column->addStretch();

    // Not in the column: it floats over the timer box, and layoutOverlays() places it.
    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("modeToggle"));
    m_toggle->setFixedSize(20, 18);
    m_toggle->setCursor(Qt::PointingHandCursor);
    QFont toggleFont = m_toggle->font();
    toggleFont.setPixelSize(10);
    m_toggle->setFont(toggleFont);
    m_toggle->setStyleSheet(
        QStringLiteral("#modeToggle { border: 1px solid %1; border-radius: 3px; background: %2; "
                       "padding: 0; }"
                       "#modeToggle:hover { background: %3; }"
                       "#modeToggle:disabled { background: %2; }")
            .arg(cssColor(u"--color-background-dark"), cssColor(u"--color-background"),
                 cssColor(u"--color-blue-light")));
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        // refreshToggle() also disables the button while the timer is active; this check holds at
        // the moment of the click itself.
        if (!m_context.timer().isActive()) {
            Q_EMIT togglePomoSeq();
        }
    });

    // The strip and the exit button are made together or not at all. layoutOverlays() relies on
    // this, testing only the strip before it uses both.
    if (miniMode) {
        m_dragStrip = new QWidget(this);
        m_dragStrip->setObjectName(QStringLiteral("dragStrip"));
        m_dragStrip->setCursor(Qt::OpenHandCursor);
        m_dragStrip->installEventFilter(this);
        m_exit = new QToolButton(this);
        m_exit->setObjectName(QStringLiteral("exitMini"));
        // Grey as asked, but the primary text's grey: the secondary one faded into the panel.
        m_exit->setIcon(
            fluentIcon(u"arrow_expand_24_regular", themeColor(u"--color-text-primary")));
        m_exit->setIconSize(QSize(14, 14));
        m_exit->setAutoRaise(true);
        m_exit->setFixedSize(18, 18);
        m_exit->setToolTip(tr("退出迷你模式"));
        m_exit->setCursor(Qt::PointingHandCursor);
        m_exit->setStyleSheet(QStringLiteral("QToolButton { border: none; background: none; }"));
        connect(m_exit, &QToolButton::clicked, this, &PomodoroView::exitMiniMode);
    }

    connect(&context.timer(), &TimerEngine::changed, this, &PomodoroView::refreshToggle);
    // A panel rebuilt during a sequence run picks the run up again.
    if (context.timer().isActive() && context.timer().isFromSequence()) {
        qCInfo(lcPanel) << "[PomodoroView] Component mounted, restoring pomoSeq running state";
        // Set before the panel exists, so makeSequencePanel() and reportedSize() start with the
        // running heights.
        m_sequenceRunning = true;
    }
    refreshToggle();
}

QSize PomodoroView::reportedSize() const
{
    if (!m_showPomoSeq) {
        return QSize(reportedWidth, 140);
    }
    // Follows from the parts: the 100 px box, 4 px spacing and the panel's 65 or 135 px make 169
    // or 239, and the report is one more, just as 221 is one more than the panel's width.
    return QSize(reportedWidth, m_sequenceRunning ? 170 : 240);
}

// Repeating the current mode does nothing, so no second size is reported. The panel is made on the
// first show and afterwards only hidden, which keeps its state between switches. The children get
// their heights first, then this widget adjusts, and the report comes last.
void PomodoroView::setShowPomoSeq(bool show)
{
    if (show == m_showPomoSeq) {
        return;
    }
    m_showPomoSeq = show;
    m_timer->setShowPomoSeq(show);
    if (show && !m_sequencePanel) {
        makeSequencePanel();
    }
    if (m_sequencePanel) {
        m_sequencePanel->setVisible(show);
    }
    refreshToggle();
    adjustSize();
    Q_EMIT reportSize(reportedSize());
}

void PomodoroView::makeSequencePanel()
{
    m_sequencePanel = new PomodoroSequence(m_context, this);
    m_sequencePanel->setObjectName(QStringLiteral("sequencePanel"));
    // A plain QWidget subclass doesn't paint a style sheet's background or border without this
    // attribute. The sheet's selector also depends on the object name set above.
    m_sequencePanel->setAttribute(Qt::WA_StyledBackground);
    m_sequencePanel->setStyleSheet(
        QStringLiteral(
            "#sequencePanel { background: %1; border: 2px solid %2; border-radius: 8px; }")
            .arg(cssColor(u"--color-background"), cssColor(u"--color-text-secondary")));
    m_sequencePanel->setFixedHeight(m_sequenceRunning ? 65 : 135);
    m_column->insertWidget(m_column->indexOf(m_timer) + 1, m_sequencePanel);
    // Starting or stopping a run changes the panel's height, 65 against 135 px, so the flag, the
    // height and the report have to move together.
    connect(m_sequencePanel, &PomodoroSequence::runningChanged, this, [this](bool running) {
        m_sequenceRunning = running;
        m_sequencePanel->setFixedHeight(running ? 65 : 135);
        adjustSize();
        Q_EMIT reportSize(reportedSize());
    });
}

void PomodoroView::refreshToggle()
{
    m_toggle->setText(m_showPomoSeq ? QStringLiteral("🍕") : QStringLiteral("🍅"));
    m_toggle->setToolTip(m_showPomoSeq ? tr("变为番茄") : tr("变为序列"));
    // Named by what it does; the mark it shows is the mode it is in.
    m_toggle->setAccessibleName(m_toggle->toolTip());
    // The mode can't change while the timer is active.
    m_toggle->setEnabled(!m_context.timer().isActive());
}

void PomodoroView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layoutOverlays();
    // Reported on each show, even if no mode has changed, so that a listener gets the size without
    // having to ask.
    Q_EMIT reportSize(reportedSize());
}

void PomodoroView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutOverlays();
}

// Places the widgets that no layout manages, so it must run again whenever the width changes. At
// 220 px the exit button is centred on x = 22, its left edge at 13, and the toggle starts at 190.
// The order of the raise() calls is the stacking order: the strip lowest, then the buttons.
void PomodoroView::layoutOverlays()
{
    if (m_dragStrip) {
        m_dragStrip->setGeometry(0, 0, width(), 20);
        m_dragStrip->raise();
        m_exit->move(width() / 10 - m_exit->width() / 2, 5);
        m_exit->raise();
    }
    // Over the strip, so that a press on the toggle toggles rather than drags.
    m_toggle->move(width() - 10 - m_toggle->width(), 10);
    m_toggle->raise();
}

bool PomodoroView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dragStrip && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Q_EMIT dragWindowRequested();
        // The press is used up here, so the strip itself never handles it; other buttons and
        // events pass through.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PomodoroView::paintEvent(QPaintEvent*)
{
    // The timer box has no border or shadow in mini mode, so filling the whole panel with the same
    // background makes them one flat surface.
    if (m_miniMode) {
        QPainter(this).fillRect(rect(), themeColor(u"--color-background"));
    }
}

} // namespace hourbloom::ui
