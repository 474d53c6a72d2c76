#include "KitStyle.h"

#include "common/Theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace hourbloom::ui {

namespace {

QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

const QStringList kitFamilies{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"),
                              QStringLiteral("sans-serif")};

} // namespace

QFont preferredFont(const QString& family, int pixelSize)
{
    QFont font(family);
    font.setFamilies(QStringList{family} + kitFamilies);
    font.setPixelSize(pixelSize);
    return font;
}

QString cssColor(QStringView themeName)
{
    return css(themeColor(themeName));
}

QString cssColor(const QColor& color)
{
    return css(color);
}

QString kitStyleSheet()
{
    const int bar = theme::scrollBarWidthPx;
    return QStringLiteral(
               "QToolTip { color: %2; background: %1; border: none; padding: 4px 8px; }"
               "QScrollBar:vertical { width: %3px; background: %4; margin: 0; }"
               "QScrollBar:horizontal { height: %3px; background: %4; margin: 0; }"
               "QScrollBar::handle { background: %5; border-radius: 3px; min-height: 20px; "
               "min-width: 20px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(css(toQColor(theme::kitText)), cssColor(u"--color-background"))
        .arg(bar)
        .arg(cssColor(u"--color-background"), cssColor(u"--color-background-dark"));
}

void applyKitStyle(QApplication& app)
{
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, toQColor(theme::kitPageBackground));
    palette.setColor(QPalette::WindowText, toQColor(theme::kitText));
    palette.setColor(QPalette::Text, toQColor(theme::kitText));
    palette.setColor(QPalette::Highlight, toQColor(theme::kitPrimaryHover));
    app.setPalette(palette);
    // One family for Chinese and Latin text alike, at the kit's 14-pixel size.
    QFont font(kitFamilies.first());
    font.setFamilies(kitFamilies);
    font.setPixelSize(14);
    app.setFont(font);
    app.setStyleSheet(kitStyleSheet());
}

} // namespace hourbloom::ui
