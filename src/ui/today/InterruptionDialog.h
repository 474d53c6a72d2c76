#pragma once

#include "core/records/RecordValues.h"

#include <QDialog>
#include <optional>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace hourbloom::ui {

// An interruption of the work on a task: internal or external, what it was,
// and whether it becomes a to-do (with an optional due date) or an
// appointment. Confirming starts the next one afresh; cancelling keeps the
// choices and clears only the text.
class InterruptionDialog final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int maxNoteLength = 40;

    struct Result
    {
        InterruptionClass classType = InterruptionClass::I;
        QString description;
        std::optional<ActivityClass> activityClass; // asActivity when set
        std::optional<QDate> dueDate;
    };

    explicit InterruptionDialog(QWidget* parent = nullptr);

Q_SIGNALS:
    void confirmed(const InterruptionDialog::Result& result);

protected:
    void done(int result) override;

private:
    void resetAll();
    void followChoices();

    QRadioButton* m_internal;
    QRadioButton* m_external;
    QButtonGroup* m_kinds;
    QLineEdit* m_note;
    QRadioButton* m_todo;
    QRadioButton* m_appointment;
    QButtonGroup* m_activities;
    QLabel* m_dueLabel;
    QDateEdit* m_due;
    QPushButton* m_clear;
    QPushButton* m_confirm;
    bool m_resetting = false;
};

} // namespace hourbloom::ui
