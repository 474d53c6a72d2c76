/*
 * Centres a bold title and a quieter note on an otherwise empty page, using fixed text and no
 * later updates.
 */
#include "PlaceholderPage.h"

#include "common/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace hourbloom::ui {

PlaceholderPage::PlaceholderPage(const QString& title, const QString& note, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    auto* heading = new QLabel(title, this);
    // Changing a copy of the label's font keeps its family while size and weight are replaced.
    QFont headingFont = heading->font();
    headingFont.setPixelSize(24);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(note, this);
    text->setAlignment(Qt::AlignCenter);
    QPalette secondary = text->palette();
    secondary.setColor(QPalette::WindowText, themeColor(u"--color-text-secondary"));
    text->setPalette(secondary);
    // Equal stretches above and below hold the two labels together at mid-height.
    column->addStretch();
    column->addWidget(heading);
    column->addWidget(text);
    column->addStretch();
}

} // namespace hourbloom::ui
