/*
 * Fills a popup frame with one button per choice. A click runs choose, which hides the popup and
 * then emits chosen with that button's text; a press outside closes it without the signal.
 */
#include "ui/kit/ChoiceMenu.h"

#include "ui/kit/KitStyle.h"

#include <QGridLayout>
#include <QPushButton>

namespace hourbloom::ui {

ChoiceMenu::ChoiceMenu(const QStringList& choices, int columns, QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("choiceMenu"));
    setStyleSheet(
        QStringLiteral("#choiceMenu { background: %1; border: 1px solid %2; "
                       "border-radius: 4px; }"
                       "QPushButton { border: none; padding: 4px 12px; background: none; }"
                       "QPushButton:hover { background: %3; border-radius: 3px; }")
            .arg(cssColor(u"--color-background"), cssColor(u"--color-background-dark"),
                 cssColor(u"--color-background-light")));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    for (int i = 0; i < choices.size(); ++i) {
        auto* item = new QPushButton(choices[i], this);
        item->setCursor(Qt::PointingHandCursor);
        connect(item, &QPushButton::clicked, this, [this, choice = choices[i]] { choose(choice); });
        // Fills row by row: with 3 columns, index 4 lands in row 1, column 1. `columns` is a
        // divisor and must not be zero.
        grid->addWidget(item, i / columns, i % columns);
    }
}

void ChoiceMenu::popUpAbove(const QWidget& anchor)
{
    // The size has to be settled first, because the position is worked out from width() and
    // height().
    adjustSize();
    const QPoint top = anchor.mapToGlobal(QPoint(anchor.width() / 2, 0));
    move(top.x() - width() / 2, top.y() - height() - 4);
    show();
}

void ChoiceMenu::choose(const QString& choice)
{
    hide();
    Q_EMIT chosen(choice);
}

} // namespace hourbloom::ui
