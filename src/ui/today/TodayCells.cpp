/*
 * Draws the pieces that rows of the day's tables are made of: check boxes, cancelled marks, text,
 * priority badges and the places of the row buttons. The functions keep no state of their own;
 * callers pass the painter, the rectangle and the values, and text layouts live in the caller's
 * RowTextCache. The painting functions that change the painter save and restore it. A button's
 * icon and tip come from one table, and its rectangle from placeRowButtons(), which serves drawing
 * and hit testing alike.
 */
#include "ui/today/TodayCells.h"

#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/today/RowTextCache.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace hourbloom::ui::todaycells {

namespace {

// The tip is stored untranslated, only marked for translation, and is looked up when asked for.
// The context in the marks has to equal the one in rowButtonTip(), or the translation is not
// found.
struct ButtonLook
{
    RowButton button;
    const char16_t* icon;
    const char* tip;
};

constexpr ButtonLook buttonLooks[] = {
    {RowButton::Track, u"chevron_circle_down_48_regular",
     QT_TRANSLATE_NOOP("hourbloom::ui::TodayTable", "追踪任务")},
    {RowButton::Repeat, u"arrow_repeat_all_24_regular",
     QT_TRANSLATE_NOOP("hourbloom::ui::TodayTable", "重复待办，新建活动")},
    {RowButton::Cancel, u"dismiss_circle_20_regular",
     QT_TRANSLATE_NOOP("hourbloom::ui::TodayTable", "取消任务，不退回活动清单")},
    {RowButton::Suspend, u"chevron_circle_right_48_regular",
     QT_TRANSLATE_NOOP("hourbloom::ui::TodayTable", "撤销任务，退回活动清单")},
};

// Searches by value, so the table's order need not follow the enum. A button with no entry gets
// the look of the first one.
const ButtonLook& lookOf(RowButton button)
{
    for (const ButtonLook& look : buttonLooks) {
        if (look.button == button) {
            return look;
        }
    }
    return buttonLooks[0];
}

} // namespace

// Works from the right edge leftwards, so the last button keeps its place however many are shown.
// QRect::right() is one less than the true edge, hence the + 1; the 2 is a margin. In a cell from
// x = 0 that is 100 wide, two buttons get slots starting at 81 and 64, and prepending returns them
// in the order given.
QList<PlacedButton> placeRowButtons(const QRect& cell, const QList<RowButton>& shown)
{
    QList<PlacedButton> placed;
    int right = cell.right() + 1 - 2;
    for (qsizetype i = shown.size() - 1; i >= 0; --i) {
        const QRect slot(right - rowButtonSlot, cell.top(), rowButtonSlot, cell.height());
        placed.prepend({shown[i], slot});
        right -= rowButtonSlot;
    }
    return placed;
}

QString rowButtonTip(RowButton button)
{
    return QCoreApplication::translate("hourbloom::ui::TodayTable", lookOf(button).tip);
}

QStringView rowButtonIcon(RowButton button)
{
    return QStringView(lookOf(button).icon);
}

void paintCheckBox(QPainter& painter, const QRect& box, bool checked)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half of the 1.2 px pen, so the whole stroke stays inside the box.
    const QRectF frame = QRectF(box).adjusted(0.6, 0.6, -0.6, -0.6);
    const QColor text = themeColor(u"--color-text-primary");
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(checked ? text : toQColor(theme::kit().boxOutline), 1.2));
    painter.drawRoundedRect(frame, 3, 3);
    if (checked) {
        QPainterPath mark;
        // The tick's three points are fractions of the frame, so it scales with the box.
        mark.moveTo(frame.left() + frame.width() * 0.22, frame.top() + frame.height() * 0.52);
        mark.lineTo(frame.left() + frame.width() * 0.43, frame.top() + frame.height() * 0.72);
        mark.lineTo(frame.left() + frame.width() * 0.78, frame.top() + frame.height() * 0.3);
        painter.setPen(QPen(text, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(mark);
    }
    painter.restore();
}

void paintCancelledMark(QPainter& painter, const QRect& cell)
{
    QRect mark(0, 0, 22, 22);
    mark.moveCenter(cell.center() + QPoint(0, 3));
    paintFluentIcon(painter, mark, u"dismiss_square_20_filled", themeColor(u"--color-red"));
}

QColor textColor(ActivityStatus status)
{
    const bool closed = status == ActivityStatus::Done || status == ActivityStatus::Cancelled;
    return themeColor(closed ? u"--color-text-secondary" : u"--color-text-primary");
}

// Takes the painter's current font as its base, so callers choose the size beforehand. The italic
// is set before the cache is asked, because the font decides the layout and with it the size used
// for aligning.
void paintRowText(QPainter& painter, const QRect& rect, const QString& text, ActivityStatus status,
                  bool isTitle, Qt::Alignment alignment, RowTextCache& cache)
{
    painter.save();
    QFont font = painter.font();
    if (isTitle && status == ActivityStatus::Cancelled) {
        font.setItalic(true);
    }
    painter.setFont(font);
    painter.setPen(textColor(status));
    const QStaticText& laid = cache.text(text, font, rect.width());
    const QSizeF size = laid.size();
    // Left is the fallback for other alignments. Text 30 wide, centred in a rectangle at x = 10
    // that is 42 wide, starts at 10 + 12 / 2 = 16.
    qreal left = rect.left();
    if (alignment & Qt::AlignHCenter) {
        left = rect.left() + (rect.width() - size.width()) / 2;
    } else if (alignment & Qt::AlignRight) {
        left = rect.right() + 1 - size.width();
    }
    // Rounded to whole pixels, as centring can give a half.
    const QPointF at(std::round(left),
                     std::round(rect.top() + (rect.height() - size.height()) / 2));
    painter.drawStaticText(at, laid);
    if (isTitle && status == ActivityStatus::Done) {
        // A thin line through the title, as wide as the text.
        const qreal y = rect.center().y() + 0.5;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(themeColor(u"--color-text-secondary"), 0.5));
        painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + size.width(), y));
    }
    painter.restore();
}

// The table has eleven colours, indexed by ranks 0 to 10. Other values take the first colour
// rather than reading past the end: 12 is drawn as "12" on the colour of rank 0, and a negative
// value as a dash, like 0.
void paintPriorityBadge(QPainter& painter, const QRect& cell, qint64 priority)
{
    static constexpr const char16_t* colours[] = {
        u"--color-background-dark", u"--color-red",         u"--color-orange",
        u"--color-yellow",          u"--color-green",       u"--color-blue",
        u"--color-purple",          u"--color-purple-dark", u"--color-cyan",
        u"--color-green-dark",      u"--color-orange-dark"};
    const bool ranked = priority >= 0 && priority <= 10;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF badge(0, 0, 18, 18);
    badge.moveCenter(QRectF(cell).center());
    // A light shadow under the circle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(u"--color-text-primary-transparent"));
    painter.drawEllipse(badge.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setBrush(themeColor(ranked ? colours[priority] : colours[0]));
    painter.drawEllipse(badge);
    QFont font = painter.font();
    font.setBold(true);
    // Two digits need a smaller size to fit in the 18 px circle.
    font.setPixelSize(priority == 10 ? 11 : 14);
    painter.setFont(font);
    // Dark on the yellow of rank 3, in either scheme.
    painter.setPen(priority == 3 ? toQColor(theme::timelineBadgeDarkText)
                                 : themeColor(u"--color-background"));
    painter.drawText(badge, Qt::AlignCenter,
                     priority > 0 ? QString::number(priority) : QStringLiteral("—"));
    painter.restore();
}

} // namespace hourbloom::ui::todaycells
