#pragma once

#include "InterruptionDialog.h"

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
    RoundButton& button(int index) const { return *m_buttons.at(index); }
    RatingDialog& energyDialog() const { return *m_energy; }
    RatingDialog& rewardDialog() const { return *m_reward; }
    InterruptionDialog& interruptionDialog() const { return *m_interruption; }
    TemplateDialog& templateDialog() const { return *m_templates; }

Q_SIGNALS:
    void energyRecord(int value, const QString& description);
    void rewardRecord(int value, const QString& description);
    void interruptionRecord(const InterruptionDialog::Result& result);

private:
    QList<RoundButton*> m_buttons;
    RatingDialog* m_energy;
    RatingDialog* m_reward;
    InterruptionDialog* m_interruption;
    TemplateDialog* m_templates;
    bool m_selected = false;
};

} // namespace hourbloom::ui
