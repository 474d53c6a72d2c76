/*
 * Builds the card once and from then on only shows or hides it. The buttons do not touch the
 * card's visibility: one loads the example day through HomeLists, the other stores the closed flag
 * in the settings. Both the lists and the settings signal their changes to refresh(), which asks
 * exampleday::welcomeDue whether the card should show.
 */
#include "ui/today/WelcomeCard.h"

#include "core/activities/ExampleDay.h"
#include "core/shell/HomeLists.h"
#include "core/store/SettingsStore.h"
#include "ui/kit/Card.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/RoundButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace hourbloom::ui {

WelcomeCard::WelcomeCard(HomeLists& lists, SettingsStore& settings, const Clock& clock,
                         IdSource& ids, QWidget* parent)
    : QWidget(parent), m_lists(lists), m_settings(settings)
{
    setObjectName(QStringLiteral("welcomeCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 8);
    auto* card = new Card(tr("使用方法"), this);
    outer->addWidget(card);

    const QString steps[] = {
        tr("在右侧的活动清单里添加一项活动。"),
        tr("用“选择活动”把它挑进今天，并估计要几个番茄。"),
        tr("点 Wind up 上弦，开始一个 25 分钟的番茄。"),
        tr("番茄结束时，在今日待办里勾上一格。"),
    };
    QString list = QStringLiteral("<ol style=\"margin: 0; -qt-list-indent: 1;\">");
    for (const QString& step : steps) {
        // The steps are plain translated text placed in rich text, so they are escaped first; a
        // translation holding `<` or `&` would otherwise be read as markup.
        list +=
            QStringLiteral("<li style=\"line-height: 150%;\">%1</li>").arg(step.toHtmlEscaped());
    }
    list += QStringLiteral("</ol>");
    auto* text = new QLabel(list, card);
    text->setObjectName(QStringLiteral("welcomeSteps"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(u"--color-text-primary")));
    card->body().addWidget(text);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* example = new RoundButton(tr("载入示例"), RoundButton::Kind::Info, card);
    example->setObjectName(QStringLiteral("loadExample"));
    example->setToolTip(tr("添加几项示例活动，挑两项进今天；删掉它们即可撤销"));
    auto* close = new RoundButton(tr("不再显示"), RoundButton::Kind::Secondary, card);
    close->setObjectName(QStringLiteral("closeWelcome"));
    for (RoundButton* button : {example, close}) {
        button->setMinimumHeight(28);
        button->setAccessibleName(button->text());
        buttons->addWidget(button);
    }
    buttons->addStretch();
    card->body().addLayout(buttons);

    // `clock` and `ids` are captured by reference and not held as members, so both must outlive
    // the card, not just this constructor.
    connect(example, &QPushButton::clicked, this, [this, &clock, &ids] {
        m_lists.act([&](ActivityOperations& operations) {
            return exampleday::load(operations, clock, ids);
        });
    });
    // Only the setting is written here; the card goes away when generalChanged brings refresh() to
    // read it again.
    connect(close, &QPushButton::clicked, this,
            [this] { m_settings.set(&Settings::setWelcomeClosed, true); });
    connect(&m_lists, &HomeLists::changed, this, &WelcomeCard::refresh);
    connect(&m_settings, &SettingsStore::generalChanged, this, &WelcomeCard::refresh);
    // The signals report later changes only, so the first state has to be worked out here.
    refresh();
}

void WelcomeCard::refresh()
{
    // isHidden() tells the card's own flag, while isVisible() would also be false whenever a
    // parent is hidden. The two values are equal exactly when the card is in the wrong state:
    // hidden but due, so it is shown, or not hidden and not due, so it is hidden.
    const bool due = exampleday::welcomeDue(m_lists, m_settings.settings());
    if (isHidden() == due) {
        setVisible(due);
    }
}

} // namespace hourbloom::ui
