#include "TaskButtons.h"

#include "RatingDialog.h"
#include "TemplateDialog.h"
#include "kit/RoundButton.h"

#include <QHBoxLayout>

namespace hourbloom::ui {

TaskButtons::TaskButtons(WritingTemplates& templates, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("taskButtons"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Made once: their values and choices carry over between openings.
    m_energy = new RatingDialog(RatingDialog::Kind::Energy, this);
    m_reward = new RatingDialog(RatingDialog::Kind::Reward, this);
    m_interruption = new InterruptionDialog(this);
    m_templates = new TemplateDialog(templates, this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(8);
    const struct
    {
        const char* icon;
        QString tip;
        RoundButton::Kind kind;
    } buttons[] = {
        {"battery_saver_20_regular", tr("能量记录"), RoundButton::Kind::Info},
        {"emoji_24_regular", tr("奖赏记录"), RoundButton::Kind::Info},
        {"calendar_assistant_20_regular", tr("打扰记录"), RoundButton::Kind::Default},
        {"calligraphy_pen_20_regular", tr("模板管理"), RoundButton::Kind::Default},
    };
    for (const auto& b : buttons) {
        auto* button = new RoundButton(QString(), b.kind, this);
        button->setFluentIcon(QString::fromLatin1(b.icon), b.tip);
        button->setFixedSize(26, 26);
        row->addWidget(button);
        m_buttons.append(button);
    }
    connect(m_buttons[0], &RoundButton::clicked, m_energy, &QDialog::open);
    connect(m_buttons[1], &RoundButton::clicked, m_reward, &QDialog::open);
    connect(m_buttons[2], &RoundButton::clicked, m_interruption, &QDialog::open);
    connect(m_buttons[3], &RoundButton::clicked, m_templates, &QDialog::open);
    connect(m_energy, &RatingDialog::confirmed, this, [this](int value, const QString& note) {
        if (m_selected) {
            Q_EMIT energyRecord(value, note);
        }
    });
    connect(m_reward, &RatingDialog::confirmed, this, [this](int value, const QString& note) {
        if (m_selected) {
            Q_EMIT rewardRecord(value, note);
        }
    });
    connect(m_interruption, &InterruptionDialog::confirmed, this,
            [this](const InterruptionDialog::Result& result) {
                if (m_selected) {
                    Q_EMIT interruptionRecord(result);
                }
            });
    setTaskSelected(false);
}

void TaskButtons::setTaskSelected(bool selected)
{
    m_selected = selected;
    for (RoundButton* button : std::as_const(m_buttons)) {
        button->setEnabled(selected);
    }
}

} // namespace hourbloom::ui
