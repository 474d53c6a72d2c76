#include "ui/today/MarkdownBrowser.h"

#include "core/common/ThemeColors.h"
#include "core/today/Markdown.h"
#include "ui/common/Theme.h"
#include "ui/kit/KitStyle.h"
#include "ui/today/NotesAccessible.h"

#include <QPainter>

namespace hourbloom::ui {

namespace {

// The box of a task item, ticked or not, drawn once per look.
QImage taskBox(bool checked, qreal ratio)
{
    const int side = 16;
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, side - 1, side - 1);
    painter.setPen(QPen(themeColor(checked ? u"--color-blue" : u"--color-background-dark"), 1));
    painter.setBrush(themeColor(checked ? u"--color-blue" : u"--color-background-light"));
    painter.drawRoundedRect(box, 3, 3);
    if (checked) {
        painter.setPen(QPen(themeColor(u"--color-background"), 1.8, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        const QPointF tick[] = {{4, 8.5}, {7, 11.5}, {12, 5}};
        painter.drawPolyline(tick, 3);
    }
    return image;
}

// Qt gives a block's background to its text as well, so a translucent one shows
// twice behind the words; the same tint laid on the page once is opaque.
QColor onPage(QStringView name)
{
    return toQColor(theme::laidOver(theme::color(name).value_or(Rgba{}),
                                    theme::color(u"--color-background").value_or(Rgba{})));
}

} // namespace

// Rendered Markdown as the panel shows it, as far as Qt's rich text goes.
QString MarkdownBrowser::markdownStyle()
{
    return QStringLiteral(
               "h1, h2, h3 { margin-top: 0; margin-bottom: 0.1em; }"
               "p { margin-top: 2px; margin-bottom: 2px; line-height: 160%; }"
               "li { line-height: 160%; }"
               "code { background-color: %1; font-family: Consolas, Monaco, 'Courier New', "
               "monospace; }"
               "pre { background-color: %2; font-family: Consolas, Monaco, 'Courier New', "
               "monospace; padding: 6px; }"
               "pre code { background-color: %2; }"
               "blockquote { background-color: %3; margin: 2px; }"
               "ul, ol { margin-top: 0.5em; margin-bottom: 0.5em; -qt-list-indent: 1; }"
               "mark { background-color: %4; }"
               "a { color: %5; }"
               "table { border-collapse: collapse; } td, th { border: 1px solid %6; padding: 2px "
               "6px; }")
        .arg(cssColor(u"--color-red-light"), cssColor(u"--color-background-light"),
             cssColor(onPage(u"--color-text-primary-transparent")),
             cssColor(u"--color-yellow-light"), cssColor(u"--color-blue-dark"),
             cssColor(u"--color-background-dark"));
}

MarkdownBrowser::MarkdownBrowser(QWidget* parent) : QTextBrowser(parent)
{
    enableNotesAccessibility();
    document()->setDefaultStyleSheet(markdownStyle());
}

void MarkdownBrowser::addTaskBoxes()
{
    const qreal ratio = devicePixelRatioF();
    document()->addResource(QTextDocument::ImageResource,
                            QUrl(QStringLiteral("hourbloom-box:checked")), taskBox(true, ratio));
    document()->addResource(QTextDocument::ImageResource,
                            QUrl(QStringLiteral("hourbloom-box:unchecked")), taskBox(false, ratio));
}

QVariant MarkdownBrowser::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource &&
        name.scheme() == QStringView(markdown::boxImageScheme)) {
        return document()->resource(type, name);
    }
    return {};
}

} // namespace hourbloom::ui
