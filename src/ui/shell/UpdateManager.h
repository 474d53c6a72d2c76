#pragma once

#include "core/shell/UpdateFlow.h"
#include "ui/shell/UpdateDialogBox.h"
#include "ui/shell/UpdateProgressCard.h"

#include <QObject>
#include <QPointer>

namespace hourbloom {
class SettingsStore;
class UpdateHost;
} // namespace hourbloom

namespace hourbloom::ui {

class ToastStack;

// Shows the update flow in the window: its notices in the notification stack,
// its dialogs one at a time, and the progress card while it installs.
class UpdateManager final : public QObject
{
    Q_OBJECT

public:
    UpdateManager(UpdateHost& host, SettingsStore& settings, ToastStack& toasts, QWidget& window);

    UpdateFlow& flow() { return m_flow; }

private:
    void showDialog(const UpdateDialog& dialog);
    void onProgress();

    QWidget& m_window;
    ToastStack& m_toasts;
    UpdateFlow m_flow;
    QPointer<UpdateDialogBox> m_dialog;
    QPointer<UpdateProgressCard> m_card;
};

} // namespace hourbloom::ui
