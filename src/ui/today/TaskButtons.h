#pragma once

#include "ui/today/InterruptionDialog.h"

#include <QWidget>

namespace hourbloom {
class WritingTemplates;
}

namespace hourbloom::ui {

class RatingDialog;
class TemplateDialog;
class RoundButton;

// The task panel's four buttons and the dialogs they open; each result is
// passed on only while a task record is selected.
class TaskButtons final : public QWidget
{
    Q_OBJECT

public:
    explicit TaskButtons(WritingTemplates& templates, QWidget* parent = nullptr);

    void setTaskSelected(bool selected);

Q_SIGNALS:
    void energyRecord(int value, const QString& description);
    void rewardRecord(int value, const QString& description);
    void interruptionRecord(const InterruptionDialog::Result& result);

private:
    RatingDialog& energyDialog();
    RatingDialog& rewardDialog();
    InterruptionDialog& interruptionDialog();
    TemplateDialog& templateDialog();

    QList<RoundButton*> m_buttons;
    WritingTemplates& m_writingTemplates;
    RatingDialog* m_energy = nullptr;
    RatingDialog* m_reward = nullptr;
    InterruptionDialog* m_interruption = nullptr;
    TemplateDialog* m_templates = nullptr;
    bool m_selected = false;
};

} // namespace hourbloom::ui
