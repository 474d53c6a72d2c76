/*
 * A small modal form that asks for one whole number and hands it back through pomodoros(). The
 * spin box keeps the range itself, so nothing is checked on confirming. The number can be read
 * after a cancel too, so the dialog's result has to be looked at first.
 */
#include "ui/today/AddEstimateDialog.h"

#include "core/today/TodayRows.h"
#include "ui/kit/RoundButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace hourbloom::ui {

AddEstimateDialog::AddEstimateDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("新增番茄钟估计"));
    setModal(true);
    setFixedWidth(300);
    m_field = new QSpinBox(this);
    m_field->setRange(int(todayrows::minAddedEstimate), int(todayrows::maxAddedEstimate));
    m_field->setValue(1);
    // QSpinBox has no placeholder of its own, so it is set on the line edit inside; it shows only
    // while the field is empty.
    if (auto* text = m_field->findChild<QLineEdit*>()) {
        text->setPlaceholderText(tr("请输入估计的番茄数"));
    }
    m_field->setAccessibleName(tr("请输入估计的番茄数"));
    // The question stays in sight once a number is typed over the placeholder.
    auto* label = new QLabel(tr("新增的番茄数"), this);
    label->setObjectName(QStringLiteral("estimateLabel"));
    label->setBuddy(m_field);

    auto* confirm = new RoundButton(tr("确认"), RoundButton::Kind::Default, this);
    auto* cancel = new RoundButton(tr("取消"), RoundButton::Kind::Secondary, this);
    confirm->setDefault(true);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(16);
    auto* field = new QVBoxLayout;
    field->setSpacing(6);
    field->addWidget(label);
    field->addWidget(m_field);
    column->addLayout(field);
    column->addLayout(buttons);
    m_field->setFocus();
    // Selecting the starting 1 lets a typed digit replace it; typed behind it, a 3 would make 13,
    // which is out of range.
    m_field->selectAll();
}

int AddEstimateDialog::pomodoros() const
{
    return m_field->value();
}

} // namespace hourbloom::ui
