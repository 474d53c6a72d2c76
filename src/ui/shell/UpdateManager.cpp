/*
 * Connects the update flow's signals to the widgets that show them and hands the user's answers
 * back to it. Each dialog's answer returns with the id it was opened for, while the progress card
 * is made once and then shown or hidden as the flow asks.
 */
#include "ui/shell/UpdateManager.h"

#include "ui/kit/ToastStack.h"
#include "ui/shell/UpdateDialogBox.h"
#include "ui/shell/UpdateProgressCard.h"

namespace hourbloom::ui {

UpdateManager::UpdateManager(UpdateHost& host, SettingsStore& settings, ToastStack& toasts,
                             QWidget& window)
    : QObject(&window), m_window(window), m_toasts(toasts), m_flow(host, settings)
{
    connect(&m_flow, &UpdateFlow::notice, this, [this](const UpdateNotice& notice) {
        m_toasts.show(noticeKindOf(notice.type), notice.title, notice.content, notice.durationMs,
                      notice.keepWhileHovered);
    });
    connect(&m_flow, &UpdateFlow::dialogRequested, this, &UpdateManager::showDialog);
    connect(&m_flow, &UpdateFlow::dialogClosed, this, [this](int id) {
        // A dialog that has already been replaced or deleted is not touched: m_dialog is null or
        // carries another id.
        if (m_dialog && m_dialog->dialogId() == id) {
            m_dialog->closeQuietly();
        }
    });
    connect(&m_flow, &UpdateFlow::progressChanged, this, &UpdateManager::onProgress);
}

void UpdateManager::showDialog(const UpdateDialog& dialog)
{
    // Closed quietly, the replaced dialog sends the flow no answer.
    if (m_dialog) {
        m_dialog->closeQuietly();
    }
    auto* box = new UpdateDialogBox(dialog, &m_window);
    // Copied for the slots below, which run after the dialog reference may be gone.
    const int id = dialog.id;
    connect(box, &UpdateDialogBox::answered, this, [this, id](bool positive) {
        m_flow.answer(id, positive ? UpdateFlow::Answer::Positive : UpdateFlow::Answer::Negative);
    });
    connect(box, &UpdateDialogBox::dismissed, this,
            [this, id] { m_flow.answer(id, UpdateFlow::Answer::Close); });
    m_dialog = box;
    box->open();
}

void UpdateManager::onProgress()
{
    if (!m_flow.showProgress()) {
        if (m_card) {
            m_card->hide();
        }
        return;
    }
    if (!m_card) {
        m_card = new UpdateProgressCard(&m_window);
    }
    m_card->setText(m_flow.progressText());
    // Progress arrives repeatedly; an open card only gets its new text.
    if (!m_card->isVisible()) {
        m_card->open();
    }
}

} // namespace hourbloom::ui
