/*
 * Opens the away dialog when the watch reports a return and passes the answer back to the watch.
 */
#include "ui/timer/AwayPrompt.h"

#include "core/shell/AwayWatch.h"
#include "ui/timer/AwayDialog.h"

namespace hourbloom::ui {

AwayPrompt::AwayPrompt(AwayWatch& watch, QWidget& window)
    : QObject(&window), m_watch(watch), m_window(window)
{
    connect(&watch, &AwayWatch::returned, this, &AwayPrompt::onReturned);
}

void AwayPrompt::onReturned(qint64 minutes)
{
    if (!m_dialog) {
        m_dialog = new AwayDialog(&m_window);
        // Connected only when the dialog is made; connecting on each return would deliver one
        // answer several times.
        connect(m_dialog, &AwayDialog::answered, this,
                [this](AwayWatch::Answer answer) { m_watch.answer(answer); });
    }
    const std::optional<AwayWatch::Away>& away = m_watch.away();
    // Without a recorded absence or a task id, the interruption button stays hidden.
    m_dialog->setAway(minutes, away && away->taskId);
    // Over the window, without taking the desktop from whatever is in front.
    m_dialog->open();
}

} // namespace hourbloom::ui
