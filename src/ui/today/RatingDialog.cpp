/*
 * Builds a modal form with a slider, a short note and two buttons, worded for one of two kinds,
 * and reports the answer through a signal. The slider and the note each update a label through a
 * lambda that is also called once by hand, so both labels are right before the first change.
 * Confirming and cancelling both end in done(), which emits the answer if there is one and empties
 * the note.
 */
#include "ui/today/RatingDialog.h"

#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace hourbloom::ui {

RatingDialog::RatingDialog(Kind kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    const bool energy = kind == Kind::Energy;
    setObjectName(energy ? QStringLiteral("energyDialog") : QStringLiteral("rewardDialog"));
    setWindowTitle(energy ? tr("记录精力值") : tr("记录愉悦值"));
    setModal(true);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("ratingSlider"));
    m_slider->setRange(1, 10);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setValue(5);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_slider->setAccessibleName(windowTitle());
    auto* marks = new QHBoxLayout;
    for (const char* mark : {"1", "5", "10"}) {
        auto* label = new QLabel(QString::fromLatin1(mark), this);
        marks->addWidget(label);
        // No stretch follows the last mark, so it ends up at the right edge under the slider's
        // end.
        if (QByteArrayView(mark) != "10") {
            marks->addStretch();
        }
    }

    m_current = new QLabel(this);
    auto* help = new QToolButton(this);
    help->setIcon(fluentIcon(energy ? u"battery_saver_20_regular" : u"beach_24_regular",
                             themeColor(u"--color-text-primary")));
    const QString helpTitle = energy ? tr("精力值说明") : tr("愉悦值说明");
    help->setToolTip(helpTitle);
    help->setAccessibleName(helpTitle);
    help->setAutoRaise(true);
    // The title is captured by value, as the local is gone by the time of a click.
    connect(help, &QToolButton::clicked, this, [this, helpTitle] {
        QMessageBox box(QMessageBox::Information, helpTitle, helpLines(m_kind).join(u'\n'),
                        QMessageBox::Ok, this);
        box.exec();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(m_current);
    row->addStretch();
    row->addWidget(help);

    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("ratingNote"));
    m_note->setPlaceholderText(tr("请输入内容"));
    m_note->setMaxLength(maxNoteLength);
    m_note->setAccessibleName(tr("请输入内容"));
    auto* counter = new QLabel(this);
    // The pointer is copied into the lambda, and the label it points to lives as long as the
    // dialog.
    const auto count = [this, counter] {
        // size() and the line edit's limit both count UTF-16 units, so the numbers agree; many
        // emoji count as 2.
        counter->setText(QStringLiteral("%1 / %2").arg(m_note->text().size()).arg(maxNoteLength));
    };
    connect(m_note, &QLineEdit::textChanged, this, count);
    count();
    const auto showValue = [this, energy](int value) {
        m_current->setText((energy ? tr("当前精力值: ") : tr("当前愉悦值: ")) +
                           QString::number(value));
    };
    connect(m_slider, &QSlider::valueChanged, this, showValue);
    showValue(m_slider->value());

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    QPushButton* confirm = buttons->addButton(tr("确认"), QDialogButtonBox::AcceptRole);
    // Pressing Enter in the note confirms.
    confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_slider);
    column->addLayout(marks);
    column->addLayout(row);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(m_note, 1);
    noteRow->addWidget(counter);
    column->addLayout(noteRow);
    column->addWidget(buttons);
}

// The bands cover the slider's 1 to 10, so another range there needs other lines here.
QStringList RatingDialog::helpLines(Kind kind)
{
    if (kind == Kind::Energy) {
        return {tr("1-2: 极度疲惫，几乎无法集中注意力"), tr("3-4: 疲惫，注意力难以集中"),
                tr("5-6: 一般状态，可以正常工作"), tr("7-8: 精力充沛，注意力集中"),
                tr("9-10: 最佳状态，高度专注")};
    }
    return {tr("1-2: 并没有什么成就感"), tr("3-4: 愉悦感较低"), tr("5-6: 一般般，任务完成有点开心"),
            tr("7-8: 任务完成很开心"), tr("9-10: 极大满足，非常愉悦和成就")};
}

void RatingDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        // Emitted before the note is cleared, so the receivers get what was typed, without blanks
        // at its ends.
        Q_EMIT confirmed(m_slider->value(), m_note->text().trimmed());
    }
    // However it closes, the note starts empty next time; the value stays.
    m_note->clear();
    // The base class hides the dialog and emits its own closing signals, which therefore come
    // after confirmed().
    QDialog::done(result);
}

} // namespace hourbloom::ui
