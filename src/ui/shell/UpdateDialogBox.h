#pragma once

#include "core/shell/UpdateFlow.h"
#include "ui/kit/NoticeKind.h"

#include <QDialog>

namespace hourbloom::ui {

NoticeKind noticeKindOf(UpdateNotice::Type type);

class RoundButton;

// One dialog of the update flow: its kind's icon and title, rich content, and
// a positive and (when given) a negative button. Which one ended it is told
// once: `answered(true)` for the positive, `answered(false)` for the
// negative, `dismissed()` for the close icon or Escape.
class UpdateDialogBox final : public QDialog
{
    Q_OBJECT

public:
    UpdateDialogBox(const UpdateDialog& dialog, QWidget* parent);

    int dialogId() const { return m_id; }
    // Closes without telling anyone: the flow closed it.
    void closeQuietly();

Q_SIGNALS:
    void answered(bool positive);
    void dismissed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void finish(int how);

    int m_id;
    bool m_told = false;
    RoundButton* m_positive;
    RoundButton* m_negative = nullptr;
};

} // namespace hourbloom::ui
