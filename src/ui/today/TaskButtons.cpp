/*
 * Builds the button row and opens a dialog for each button, forwarding what the three recording
 * dialogs confirm as signals of its own. The dialogs are created on demand by accessor methods,
 * which also connect them. setTaskSelected governs both ends: it enables the buttons, and its flag
 * is read again when a dialog confirms.
 */
#include "ui/today/TaskButtons.h"

#include "ui/kit/RoundButton.h"
#include "ui/today/RatingDialog.h"
#include "ui/today/TemplateDialog.h"

#include <QHBoxLayout>

namespace hourbloom::ui {

TaskButtons::TaskButtons(WritingTemplates& templates, QWidget* parent)
    : QWidget(parent), m_writingTemplates(templates)
{
    setObjectName(QStringLiteral("taskButtons"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(8);
    // The order here is the order in m_buttons, and the connections below pick their dialog by
    // index. Moving or inserting an entry means changing those indices as well.
    const struct
    {
        const char* name;
        const char* icon;
        QString tip;
        RoundButton::Kind kind;
    } buttons[] = {
        {"energyButton", "battery_saver_20_regular", tr("能量记录"), RoundButton::Kind::Info},
        {"rewardButton", "emoji_24_regular", tr("奖赏记录"), RoundButton::Kind::Info},
        {"interruptionButton", "calendar_assistant_20_regular", tr("打扰记录"),
         RoundButton::Kind::Default},
        {"templateButton", "calligraphy_pen_20_regular", tr("模板管理"),
         RoundButton::Kind::Default},
    };
    for (const auto& b : buttons) {
        auto* button = new RoundButton(QString(), b.kind, this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFluentIcon(QString::fromLatin1(b.icon), b.tip);
        button->setFixedSize(26, 26);
        row->addWidget(button);
        m_buttons.append(button);
    }
    connect(m_buttons[0], &RoundButton::clicked, this, [this] { energyDialog().open(); });
    connect(m_buttons[1], &RoundButton::clicked, this, [this] { rewardDialog().open(); });
    connect(m_buttons[2], &RoundButton::clicked, this, [this] { interruptionDialog().open(); });
    connect(m_buttons[3], &RoundButton::clicked, this, [this] { templateDialog().open(); });
    // Starts with no task and the buttons disabled. This has to follow the loop, since it walks
    // m_buttons.
    setTaskSelected(false);
}

// Each dialog is made when first opened and then kept: its values and
// choices carry over between openings.
RatingDialog& TaskButtons::energyDialog()
{
    // The connection belongs inside this branch: made at every opening, it would send one
    // confirmation several times. As a child of this widget, the dialog is deleted with it.
    if (!m_energy) {
        m_energy = new RatingDialog(RatingDialog::Kind::Energy, this);
        connect(m_energy, &RatingDialog::confirmed, this, [this](int value, const QString& note) {
            // Checked at confirmation and not at opening, because the task may be deselected while
            // the dialog is up; the values are then dropped.
            if (m_selected) {
                Q_EMIT energyRecord(value, note);
            }
        });
    }
    return *m_energy;
}

RatingDialog& TaskButtons::rewardDialog()
{
    if (!m_reward) {
        m_reward = new RatingDialog(RatingDialog::Kind::Reward, this);
        connect(m_reward, &RatingDialog::confirmed, this, [this](int value, const QString& note) {
            if (m_selected) {
                Q_EMIT rewardRecord(value, note);
            }
        });
    }
    return *m_reward;
}

InterruptionDialog& TaskButtons::interruptionDialog()
{
    if (!m_interruption) {
        m_interruption = new InterruptionDialog(this);
        connect(m_interruption, &InterruptionDialog::confirmed, this,
                [this](const InterruptionDialog::Result& result) {
                    if (m_selected) {
                        Q_EMIT interruptionRecord(result);
                    }
                });
    }
    return *m_interruption;
}

TemplateDialog& TaskButtons::templateDialog()
{
    if (!m_templates) {
        // This dialog is handed the templates themselves and reports nothing back through this
        // widget, so there is no signal to connect.
        m_templates = new TemplateDialog(m_writingTemplates, this);
    }
    return *m_templates;
}

// Does not close a dialog that is already open; the flag is what holds back its result.
void TaskButtons::setTaskSelected(bool selected)
{
    m_selected = selected;
    for (RoundButton* button : std::as_const(m_buttons)) {
        button->setEnabled(selected);
    }
}

} // namespace hourbloom::ui
