/*
 * Switches the window between its normal frame and a lone timer panel, in steps spread over
 * several turns of the event loop. Entering shows the panel before touching the window; from there
 * both directions share one routine, which toggles always-on-top and reads the resulting state to
 * choose how to finish. Sizes reported by panels, multiplied by a stored factor, give the window
 * its mini size, and the factor is measured again once the window has shrunk. The normal size and
 * position are saved just before the decorations go, for the way back.
 */
#include "ui/shell/MiniMode.h"

#include "core/shell/AppContext.h"
#include "core/store/SettingsStore.h"
#include "ui/shell/AlwaysOnTopControl.h"
#include "ui/shell/WindowOperations.h"
#include "ui/timer/PomodoroView.h"

#include <QLayout>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace hourbloom::ui {

Q_LOGGING_CATEGORY(lcMini, "hourbloom.ui.mini")

namespace {

QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

} // namespace

MiniMode::MiniMode(AppContext& context, WindowOperations& window, AlwaysOnTopControl& onTop,
                   QWidget& frame, QWidget& area)
    : QObject(&frame), m_context(context), m_window(window), m_onTop(onTop), m_frame(frame),
      m_area(area)
{
}

// The panel's address is captured to tell which panel reported; it is compared, never
// dereferenced.
void MiniMode::trackPanel(PomodoroView& panel)
{
    connect(&panel, &PomodoroView::reportSize, this,
            [this, from = &panel](QSize size) { onReportSize(size, from); });
}

// Remembered even while there is no mini panel, because enter() hands the value to the one it
// creates.
void MiniMode::setShowPomoSeq(bool shown)
{
    m_showPomoSeq = shown;
    if (m_view) {
        m_view->setShowPomoSeq(shown);
    }
}

void MiniMode::onReportSize(QSize size, const PomodoroView* from)
{
    // Stored before the checks, so that a report made outside mini mode still gives
    // finishEntering() its size.
    m_reportedSize = size;
    // Until the window is on top the switch is still under way, and a report from another panel
    // must not resize the window.
    if (!m_active || !m_onTop.isAlwaysOnTop() || from != m_view) {
        return;
    }
    // In mini mode the window follows the panel.
    const double scale = factor();
    // A report of 300 x 140 with a factor of 1.1 gives 330 x 154.
    const QSize target(qRound(size.width() * scale), qRound(size.height() * scale));
    qCInfo(lcMini).noquote() << QStringLiteral("[mini] Window update to: ") + sizeText(target);
    if (!m_window.setSize(target)) {
        qCWarning(lcMini) << "[mini] Failed to set pomoSeq";
    }
}

double MiniMode::factor() const
{
    return m_context.settings().settings().miniModeRefactor();
}

void MiniMode::enter()
{
    if (m_active) {
        return;
    }
    // Set before the signal and the queued switch, so that a repeated call returns early and does
    // not toggle always-on-top back.
    m_active = true;
    Q_EMIT entering();
    m_view = new PomodoroView(m_context, true, &m_area);
    m_view->setObjectName(QStringLiteral("miniTimer"));
    m_view->setShowPomoSeq(m_showPomoSeq);
    trackPanel(*m_view);
    connect(m_view, &PomodoroView::togglePomoSeq, this, &MiniMode::togglePomoSeq);
    connect(m_view, &PomodoroView::exitMiniMode, this, &MiniMode::exit);
    connect(m_view, &PomodoroView::dragWindowRequested, this, [this] { m_window.startDragging(); });
    // The area needs a layout by now, since the panel is placed through it.
    m_area.layout()->addWidget(m_view);
    m_area.show();
    // Let the screen catch up before the window changes.
    QTimer::singleShot(0, this, &MiniMode::runWindowSwitch);
}

void MiniMode::exit()
{
    if (!m_active) {
        return;
    }
    // m_active stays true until finishLeaving(), so the mode still counts as on while the switch
    // is queued.
    QTimer::singleShot(0, this, &MiniMode::runWindowSwitch);
}

// Nothing here says which direction was asked for: the always-on-top state after the toggle
// decides, read one turn later. If the toggle is refused, the switch ends with settled() and the
// window keeps its size and decorations.
void MiniMode::runWindowSwitch()
{
    if (!m_onTop.toggleAlwaysOnTop()) {
        Q_EMIT settled();
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (m_onTop.isAlwaysOnTop()) {
            finishEntering();
        } else {
            finishLeaving();
        }
    });
}

void MiniMode::finishEntering()
{
    const double scale = factor();
    qCInfo(lcMini).noquote() << QStringLiteral("[mini] Entering mini mode...Set ") +
                                    QString::number(scale);
    // A panel that never reported (hidden since start) is sized as the panel's default.
    const QSize reported =
        m_reportedSize.isEmpty() ? QSize(PomodoroView::reportedWidth, 140) : m_reportedSize;
    const QSize target(qRound(reported.width() * scale), qRound(reported.height() * scale));
    qCInfo(lcMini).noquote() << QStringLiteral("[mini] Window resized ori: ") + sizeText(reported);
    qCInfo(lcMini).noquote() << QStringLiteral("[mini] Window resized factor: ") + sizeText(target);
    // Without decorations the window may already have its mini size, which must not replace the
    // saved normal one.
    if (m_window.isDecorated()) {
        // Kept in logical pixels: the screens' scales may differ where it comes back.
        const double dpr = m_window.scaleFactor() > 0 ? m_window.scaleFactor() : 1.0;
        m_normalSize = m_window.size();
        // At a scale of 1.5 a physical x of 300 is kept as 200; restored at a scale of 1.25 it
        // becomes 250.
        m_normalPosition = QPoint(qRound(m_window.position().x() / dpr),
                                  qRound(m_window.position().y() / dpr));
    }
    if (!m_window.setDecorations(false) || !m_window.setSize(target)) {
        qCWarning(lcMini) << "[mini] Failed to set window properties for mini mode:"
                          << "the window refused";
        Q_EMIT settled();
        return;
    }
    // The delay gives the frame time to take its new width, which calibrate() reads; measured at
    // once it could still be the old one.
    QTimer::singleShot(50, this, [this, target] {
        calibrate(target);
        if (!m_window.setPosition(windowPosition)) {
            qCWarning(lcMini) << "[mini] Failed to set window properties for mini mode:"
                              << "the window refused";
        }
        Q_EMIT settled();
    });
}

void MiniMode::calibrate(QSize target)
{
    const int measured = m_frame.width();
    if (measured <= 0 || target.width() <= 0) {
        qCWarning(lcMini) << "[mini] Container Ref not found!";
        return;
    }
    const double measuredFactor = double(target.width()) / measured;
    // An exact match leaves the stored factor as it is.
    if (measuredFactor == 1.0) {
        return;
    }
    // Rounded up to two decimals; the small epsilon keeps 1.08 from becoming 1.09.
    const double rounded = std::ceil(measuredFactor * 100.0 - 1e-9) / 100.0;
    if (rounded > 0) {
        // A target of 325 over a measured width of 300 is 1.0833, stored as 1.09. It takes effect
        // the next time factor() is read; this window is not resized again here.
        m_context.settings().set(&Settings::setMiniModeRefactor, rounded);
    }
}

bool MiniMode::restoreNormalWindow()
{
    // Empty when no decorated window has been recorded. The default size takes the factor too: 1.1
    // gives 1045 x 660.
    if (m_normalSize.isEmpty()) {
        const double scale = factor();
        const QSize restored(qRound(restoredWindowSize.width() * scale),
                             qRound(restoredWindowSize.height() * scale));
        return m_window.setSize(restored) && m_window.center();
    }
    if (!m_window.setSize(m_normalSize)) {
        return false;
    }
    // The title bar's corner must still be on a screen (one may have gone since).
    const QPoint corner = m_normalPosition + QPoint(20, 10);
    for (const QRect& monitor : m_window.monitors()) {
        // On a monitor spanning x from 0 to 1919, a saved x of -10 puts the corner at 10 and is
        // kept; a saved x of 1910 puts it at 1930, so another monitor must hold it or the window
        // is centred.
        if (monitor.contains(corner)) {
            const double scale = m_window.scaleFactor() > 0 ? m_window.scaleFactor() : 1.0;
            return m_window.setPosition(
                QPoint(qRound(m_normalPosition.x() * scale), qRound(m_normalPosition.y() * scale)));
        }
    }
    return m_window.center();
}

void MiniMode::finishLeaving()
{
    m_active = false;
    qCInfo(lcMini) << "[mini] Exiting mini mode...";
    if (m_view) {
        // The panel is deleted later from the event loop, while the cleared pointer stops its
        // reports from resizing the window at once.
        m_view->deleteLater();
        m_view = nullptr;
    }
    m_area.hide();
    Q_EMIT leaving();
    if (m_window.setDecorations(true) && restoreNormalWindow()) {
        qCInfo(lcMini) << "[mini] Window properties restored from mini mode.";
    } else {
        qCWarning(lcMini) << "Failed to restore window properties:"
                          << "the window refused";
    }
    // Sent after a refusal as well, so listeners cannot take it as proof that the size came back.
    Q_EMIT left();
    Q_EMIT settled();
}

} // namespace hourbloom::ui
