/*
 * Asks what the time away was and emits one answer for each time it is asked. The three buttons
 * and the rejected signal all lead to answer(), where m_answered lets only the first through. The
 * dialog is built to be reused, so setAway() has to come before each opening: it clears that flag
 * and fits text and buttons to the new case.
 */
#include "ui/timer/AwayDialog.h"

#include "ui/kit/RoundButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace hourbloom::ui {

AwayDialog::AwayDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("awayDialog"));
    setWindowTitle(tr("欢迎回来"));
    setMinimumWidth(360);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("awayText"));
    m_text->setWordWrap(true);

    m_interruption = new RoundButton(tr("记为外部中断"), RoundButton::Kind::Secondary, this);
    m_interruption->setObjectName(QStringLiteral("awayInterruption"));
    auto* restart = new RoundButton(tr("重新开始这个番茄"), RoundButton::Kind::Secondary, this);
    restart->setObjectName(QStringLiteral("awayRestart"));
    auto* keepGoing = new RoundButton(tr("继续计时"), RoundButton::Kind::Default, this);
    keepGoing->setObjectName(QStringLiteral("awayKeepGoing"));
    // Enter, like the initial focus, picks the answer that leaves the period as it is.
    keepGoing->setDefault(true);
    for (RoundButton* button : {m_interruption, restart, keepGoing}) {
        button->setAccessibleName(button->text());
    }
    connect(m_interruption, &QPushButton::clicked, this,
            [this] { answer(AwayWatch::Answer::Interruption); });
    connect(restart, &QPushButton::clicked, this, [this] { answer(AwayWatch::Answer::Restart); });
    connect(keepGoing, &QPushButton::clicked, this,
            [this] { answer(AwayWatch::Answer::KeepGoing); });
    // Escape or the window's close: the period simply goes on.
    connect(this, &QDialog::rejected, this, [this] { answer(AwayWatch::Answer::KeepGoing); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_interruption);
    buttons->addStretch();
    buttons->addWidget(restart);
    buttons->addWidget(keepGoing);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(16);
    column->addWidget(m_text);
    column->addLayout(buttons);
    keepGoing->setFocus();
}

void AwayDialog::setAway(qint64 minutes, bool canNoteInterruption)
{
    // Without this reset a reused dialog would drop every answer, and its buttons would no longer
    // close it.
    m_answered = false;
    m_text->setText(AwayWatch::awayText(minutes));
    setAccessibleDescription(m_text->text());
    m_interruption->setVisible(canNoteInterruption);
    // The text length and the number of visible buttons may both have changed.
    adjustSize();
}

void AwayDialog::answer(AwayWatch::Answer answer)
{
    if (std::exchange(m_answered, true)) {
        return;
    }
    Q_EMIT answered(answer);
    // After Escape or a close the dialog is already hidden when rejected arrives, so accept() is
    // left for the buttons.
    if (isVisible()) {
        accept();
    }
}

} // namespace hourbloom::ui
