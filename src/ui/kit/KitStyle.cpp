/*
 * Turns theme colours into the forms Qt takes them in: style-sheet strings, a palette and fonts.
 * applyKitStyle sets the application-wide style, palette and font, while the other helpers serve
 * single widgets. The strings hold the colours of the moment they are built, so one already set on
 * a widget does not follow a later change of theme.
 */
#include "ui/kit/KitStyle.h"

#include "ui/common/Theme.h"
#include "ui/kit/KitProxyStyle.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QPalette>

namespace hourbloom::ui {

namespace {

// Alpha is written as a fraction, unlike the 0 to 255 channels: an opaque colour ends in 1, an
// alpha of 128 in about 0.5.
QString css(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

// In order of preference: Qt takes the first family that is installed and looks further down for
// characters it lacks.
const QStringList kitFamilies{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"),
                              QStringLiteral("sans-serif")};

} // namespace

QFont preferredFont(const QString& family, int pixelSize)
{
    QFont font(family);
    // The requested family goes first and the kit's follow as fallbacks.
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
        .arg(css(toQColor(theme::kit().fieldBorder)), cssColor(u"--color-background"),
             css(toQColor(theme::kit().fieldFocus)));
}

void addClearButton(QLineEdit& field)
{
    field.setClearButtonEnabled(true);
    // Qt creates this action when the clear button is enabled, so the lookup has to come after
    // that call. The name is internal to Qt; if it isn't found, the button still works but stays
    // unnamed.
    if (auto* clear = field.findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
        const QString name = QCoreApplication::translate("hourbloom::ui::KitStyle", "清除");
        clear->setText(name);
        clear->setToolTip(name);
    }
}

bool platformPrefersDark()
{
    // Lightness runs from 0 to 255, so a window colour of 40 counts as dark and one of 240 does
    // not.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void applyKitStyle(QApplication& app)
{
    const theme::KitColors& kit = theme::kit();
    // Starts from the current palette, so roles not set below keep their colours.
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, toQColor(kit.pageBackground));
    palette.setColor(QPalette::WindowText, toQColor(kit.text));
    palette.setColor(QPalette::Text, toQColor(kit.text));
    palette.setColor(QPalette::Highlight, toQColor(kit.primaryHover));
    palette.setColor(QPalette::ToolTipBase, toQColor(kit.text));
    palette.setColor(QPalette::ToolTipText, themeColor(u"--color-background"));
    if (theme::scheme() == theme::Scheme::Dark) {
        // What Qt's own widgets (fields, lists, menus, dialogs) draw with.
        const QColor base = themeColor(u"--color-background");
        const QColor raised = themeColor(u"--color-background-light");
        const QColor edge = themeColor(u"--color-background-dark");
        const QColor text = toQColor(kit.text);
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::AlternateBase, raised);
        palette.setColor(QPalette::Button, raised);
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::BrightText, themeColor(u"--color-red"));
        palette.setColor(QPalette::PlaceholderText, themeColor(u"--color-text-secondary"));
        palette.setColor(QPalette::HighlightedText, text);
        palette.setColor(QPalette::Link, themeColor(u"--color-blue"));
        // The bevel shades are derived from two theme colours: lighter(130) multiplies the
        // brightness by 1.3, darker(120) divides it by 1.2.
        palette.setColor(QPalette::Light, edge.lighter(130));
        palette.setColor(QPalette::Midlight, edge);
        palette.setColor(QPalette::Mid, edge.darker(120));
        palette.setColor(QPalette::Dark, base.darker(130));
        palette.setColor(QPalette::Shadow, QColor(Qt::black));
        // The disabled entries come after the general ones, because setColor without a group
        // writes all groups and would overwrite them.
        palette.setColor(QPalette::Disabled, QPalette::Text, themeColor(u"--color-text-secondary"));
        palette.setColor(QPalette::Disabled, QPalette::WindowText,
                         themeColor(u"--color-text-secondary"));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                         themeColor(u"--color-text-secondary"));
    }
    // The application takes ownership of the style.
    app.setStyle(new KitProxyStyle);
    app.setPalette(palette);
    // One family for Chinese and Latin text alike, at the kit's 14-pixel size.
    QFont font(kitFamilies.first());
    font.setFamilies(kitFamilies);
    font.setPixelSize(14);
    app.setFont(font);
}

} // namespace hourbloom::ui
