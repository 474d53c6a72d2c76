/*
 * Paints a row of small tiles, each with a mark, a value and a time, and offers the same tiles as
 * tooltips and to assistive technology. tileRect() gives the geometry for painting, hit testing
 * and the accessible parts, and sizeHint() has to agree with it on padding and gaps. setTiles()
 * replaces the list and fits the fixed width to it.
 */
#include "ui/today/RecordStripView.h"

#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace hourbloom::ui {

namespace {

constexpr int padX = 4;
constexpr int padY = 2;

} // namespace

RecordStripView::RecordStripView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordStrip"));
    setFixedHeight(tileHeight + 2 * padY);
    enableAccessibleParts();
}

void RecordStripView::setTiles(const QList<StripTile>& tiles)
{
    m_tiles = tiles;
    setAccessibleName(tr("%1 条记录").arg(tiles.size()));
    // The hint counts m_tiles, so the new list has to be in place first.
    setFixedWidth(sizeHint().width());
    update();
}

QRect RecordStripView::tileRect(qsizetype index) const
{
    // Tile 2 starts two tile widths and two gaps after the left padding.
    return {padX + int(index) * (tileWidth + gap), padY, tileWidth, tileHeight};
}

QList<PaintedPart> RecordStripView::accessibleParts() const
{
    QList<PaintedPart> parts;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const StripTile& tile = m_tiles[i];
        // This name stands for a mark that matches none of those below.
        QString kind = tr("外部打扰");
        if (tile.mark == u"🔋") {
            kind = tr("精力值");
        } else if (tile.mark == u"😜") {
            kind = tr("愉悦值");
        } else if (tile.mark == u"🌚") {
            kind = tr("内部打扰");
        }
        parts.append({tr("%1 %2，%3").arg(kind, tile.value, tile.time), tile.description,
                      tileRect(i), QAccessible::ListItem, std::nullopt});
    }
    return parts;
}

QSize RecordStripView::sizeHint() const
{
    const int n = int(m_tiles.size());
    // Gaps lie only between tiles, so three tiles have two. No tiles give width 0, where the
    // formula would still count the padding and a negative gap.
    return {n == 0 ? 0 : 2 * padX + n * tileWidth + (n - 1) * gap, tileHeight + 2 * padY};
}

void RecordStripView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont mark = font();
    mark.setPixelSize(9);
    QFont value = font();
    value.setPixelSize(12);
    value.setBold(true);
    QFont time = font();
    time.setPixelSize(8);
    const QColor tileColor = themeColor(u"--color-blue-light-transparent");
    // The ink is judged against the colour seen behind it, which is the tile's colour laid over
    // the page's background.
    const Rgba tileBackground =
        theme::laidOver(theme::color(u"--color-blue-light-transparent").value_or(Rgba{}),
                        theme::color(u"--color-background").value_or(Rgba{}));
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const StripTile& tile = m_tiles[i];
        const QRect box = tileRect(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tileColor);
        painter.drawRoundedRect(QRectF(box), 8, 8);
        // The values' colours as given; in the dark they are lifted until they read.
        const QColor color = toQColor(theme::scheme() == theme::Scheme::Dark
                                          ? theme::readableInk(tile.color, tileBackground, 4.5)
                                          : tile.color);
        painter.setPen(color);
        painter.setFont(mark);
        // The rows start 1, 11 and 25 pixels below the tile's top, so changing a font size or
        // tileHeight means checking all three.
        painter.drawText(QRect(box.left(), box.top() + 1, box.width(), 11), Qt::AlignCenter,
                         tile.mark);
        painter.setFont(value);
        painter.drawText(QRect(box.left(), box.top() + 11, box.width(), 14), Qt::AlignCenter,
                         tile.value);
        painter.setPen(themeColor(u"--color-text-primary"));
        painter.setFont(time);
        // This row reaches 2 pixels past the tile on both sides, giving the time more room.
        painter.drawText(QRect(box.left() - 2, box.top() + 25, box.width() + 4, 10),
                         Qt::AlignCenter, tile.time);
    }
}

bool RecordStripView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            if (tileRect(i).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), plainTip(m_tiles[i].description), this);
                return true;
            }
        }
        // Padding and gaps belong to no tile, so a tip left from a neighbour is taken away there.
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace hourbloom::ui
