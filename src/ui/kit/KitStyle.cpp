#include "KitStyle.h"

#include "KitProxyStyle.h"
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

QString fieldStyleSheet()
{
    return QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 0 2px; "
                          "background: %2; } QLineEdit:focus { border-color: %3; }")
        .arg(css(toQColor(theme::fieldBorder)), cssColor(u"--color-background"),
             css(toQColor(theme::fieldFocus)));
}

void applyKitStyle(QApplication& app)
{
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, toQColor(theme::kitPageBackground));
    palette.setColor(QPalette::WindowText, toQColor(theme::kitText));
    palette.setColor(QPalette::Text, toQColor(theme::kitText));
    palette.setColor(QPalette::Highlight, toQColor(theme::kitPrimaryHover));
    palette.setColor(QPalette::ToolTipBase, toQColor(theme::kitText));
    palette.setColor(QPalette::ToolTipText, themeColor(u"--color-background"));
    app.setStyle(new KitProxyStyle);
    app.setPalette(palette);
    // One family for Chinese and Latin text alike, at the kit's 14-pixel size.
    QFont font(kitFamilies.first());
    font.setFamilies(kitFamilies);
    font.setPixelSize(14);
    app.setFont(font);
}

} // namespace hourbloom::ui
