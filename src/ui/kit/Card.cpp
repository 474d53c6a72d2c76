/*
 * Builds a framed panel in its constructor: a heading label on top and, below it, an initially
 * empty layout that callers fill through body().
 */
#include "ui/kit/Card.h"

#include "ui/kit/KitStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace hourbloom::ui {

Card::Card(const QString& title, QWidget* parent) : QFrame(parent)
{
    // The style sheet selects by this object name, so the border and background stay off the
    // card's child widgets.
    setObjectName(QStringLiteral("card"));
    setStyleSheet(
        QStringLiteral("#card { background: %1; border: 1px solid %2; border-radius: 4px; }")
            .arg(cssColor(u"--color-background"), cssColor(u"--color-background-light")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 19, 24, 24);
    column->setSpacing(12);
    auto* heading = new QLabel(title, this);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    headingFont.setWeight(QFont::Medium);
    heading->setFont(headingFont);
    column->addWidget(heading);
    m_body = new QVBoxLayout;
    m_body->setSpacing(8);
    column->addLayout(m_body);
}

} // namespace hourbloom::ui
