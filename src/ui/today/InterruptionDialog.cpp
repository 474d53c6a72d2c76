/*
 * Collects one interruption in a form and reports it through confirmed. Confirming, cancelling and
 * closing the window all pass through done(), which reads the widgets and decides what is kept for
 * the next showing. followChoices keeps the due date row in step with the activity buttons, and
 * m_resetting tells the toggle handler that resetAll, not the user, is unchecking them. The
 * constructor ends with resetAll, so the first showing starts from the same state as one after a
 * confirm.
 */
#include "ui/today/InterruptionDialog.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

namespace {

// The earliest date stands for "none chosen".
const QDate noDate(2000, 1, 1);

} // namespace

InterruptionDialog::InterruptionDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("interruptionDialog"));
    setWindowTitle(tr("记录打扰"));
    setModal(true);

    m_internal = new QRadioButton(tr("内部打扰"), this);
    m_external = new QRadioButton(tr("外部打扰"), this);
    m_internal->setObjectName(QStringLiteral("internal"));
    m_external->setObjectName(QStringLiteral("external"));
    m_kinds = new QButtonGroup(this);
    m_kinds->addButton(m_internal);
    m_kinds->addButton(m_external);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_internal);
    kinds->addWidget(m_external);
    kinds->addStretch();

    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("interruptionNote"));
    m_note->setPlaceholderText(tr("请输入打扰内容"));
    m_note->setAccessibleName(tr("请输入打扰内容"));
    m_note->setMaxLength(maxNoteLength);
    auto* counter = new QLabel(this);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(m_note, 1);
    noteRow->addWidget(counter);

    auto* convert = new QLabel(tr("转换为活动："), this);
    m_todo = new QRadioButton(tr("待办活动"), this);
    m_appointment = new QRadioButton(tr("预约活动"), this);
    m_todo->setObjectName(QStringLiteral("asTodo"));
    m_appointment->setObjectName(QStringLiteral("asAppointment"));
    // Exclusive only once one is chosen: at the start neither is.
    m_activities = new QButtonGroup(this);
    m_activities->setExclusive(false);
    m_activities->addButton(m_todo);
    m_activities->addButton(m_appointment);
    auto* activities = new QHBoxLayout;
    activities->addWidget(m_todo);
    activities->addWidget(m_appointment);
    activities->addStretch();

    m_dueLabel = new QLabel(tr("截止日期（可选）："), this);
    m_due = new QDateEdit(this);
    m_due->setObjectName(QStringLiteral("dueDate"));
    m_due->setCalendarPopup(true);
    // QDateEdit shows the special text in place of its minimum date, so the minimum has to be
    // noDate itself.
    m_due->setMinimumDate(noDate);
    m_due->setSpecialValueText(tr("选择截止日期"));
    m_due->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_due->setAccessibleName(tr("选择截止日期"));
    m_clear = new QPushButton(tr("清除"), this);
    m_clear->setFlat(true);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_due->setDate(noDate); });
    auto* dueRow = new QHBoxLayout;
    dueRow->addWidget(m_due, 1);
    dueRow->addWidget(m_clear);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    m_confirm = buttons->addButton(tr("确认"), QDialogButtonBox::AcceptRole);
    m_confirm->setObjectName(QStringLiteral("confirm"));
    m_confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(14);
    column->addLayout(kinds);
    column->addLayout(noteRow);
    column->addWidget(convert);
    column->addLayout(activities);
    column->addWidget(m_dueLabel);
    column->addLayout(dueRow);
    column->addWidget(buttons);

    // The counter shows the raw length while the button goes by the trimmed text: three blanks
    // read 3 / 40 and still cannot be confirmed.
    const auto count = [this, counter] {
        counter->setText(QStringLiteral("%1 / %2").arg(m_note->text().size()).arg(maxNoteLength));
        m_confirm->setEnabled(!m_note->text().trimmed().isEmpty());
    };
    connect(m_note, &QLineEdit::textChanged, this, count);
    // Choosing one unchooses the other; nothing goes back to none.
    connect(m_activities, &QButtonGroup::buttonToggled, this,
            [this](QAbstractButton* button, bool on) {
                // From the first choice on the group is exclusive, and Qt itself unchecks the
                // other button.
                if (on) {
                    m_activities->setExclusive(true);
                } else if (!m_resetting && !m_todo->isChecked() && !m_appointment->isChecked()) {
                    // Puts the mark back when unchecking this button left none chosen. Its signals
                    // are blocked so that this does not call the handler again.
                    const QSignalBlocker quiet(button);
                    button->setChecked(true);
                }
                followChoices();
            });
    // Both touch most of the widgets, so they come after these are built. count() is called by
    // hand because clearing a note that is already empty emits no textChanged, which would leave
    // the counter blank and the confirm button enabled.
    resetAll();
    count();
}

void InterruptionDialog::resetAll()
{
    m_internal->setChecked(true);
    m_note->clear();
    // An exclusive group does not let its checked button be unchecked, so exclusivity goes off
    // first. Without m_resetting the handler would check the last button again as soon as it went
    // off.
    m_resetting = true;
    m_activities->setExclusive(false);
    m_todo->setChecked(false);
    m_appointment->setChecked(false);
    m_resetting = false;
    m_due->setDate(noDate);
    followChoices();
}

void InterruptionDialog::followChoices()
{
    // The date belongs to a to-do: with an appointment or no choice, the label, the field and the
    // clear button are hidden together.
    const bool todo = m_todo->isChecked();
    m_dueLabel->setVisible(todo);
    m_due->setVisible(todo);
    m_clear->setVisible(todo);
}

// Gathers the result in the one place accept() and reject() both reach. An Accepted with a blank
// note is handled as a cancel, whatever the state of the confirm button.
void InterruptionDialog::done(int result)
{
    if (result == QDialog::Accepted && !m_note->text().trimmed().isEmpty()) {
        Result chosen;
        chosen.classType = m_external->isChecked() ? InterruptionClass::E : InterruptionClass::I;
        chosen.description = m_note->text().trimmed();
        // With neither button checked activityClass stays unset, and the interruption does not
        // become an activity.
        if (m_todo->isChecked()) {
            chosen.activityClass = ActivityClass::T;
        } else if (m_appointment->isChecked()) {
            chosen.activityClass = ActivityClass::S;
        }
        if (m_due->date() != noDate) {
            chosen.dueDate = m_due->date();
        }
        // The values are already in `chosen`, so the widgets can be cleared. The dialog closes
        // before the signal goes out, so a slot that opens it again gets an empty form.
        resetAll();
        QDialog::done(result);
        Q_EMIT confirmed(chosen);
        return;
    }
    // Cancelled or closed: the choices stay, the text goes.
    m_note->clear();
    // Rejected whatever came in, so Accepted is not reported without a confirmed signal to go with
    // it.
    QDialog::done(QDialog::Rejected);
}

} // namespace hourbloom::ui
