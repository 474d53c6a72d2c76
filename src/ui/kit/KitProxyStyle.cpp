/*
 * Replaces the geometry, hit testing and painting of scroll bars and passes other controls to the
 * base style. The thumb's place is computed by thumbRect alone, from the option's range, page step
 * and slider position. subControlRect derives the parts from it, hitTestComplexControl asks
 * subControlRect, and drawComplexControl paints the same rectangle, so what is seen and what is
 * clicked agree.
 */
#include "ui/kit/KitProxyStyle.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace hourbloom::ui {

namespace {

// In pixels; keeps the thumb large enough to grab when the content is very long.
constexpr int minimumThumb = 20;

// Where the thumb lies on the track.
QRect thumbRect(const QStyleOptionSlider& bar)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? bar.rect.width() : bar.rect.height();
    const int range = bar.maximum - bar.minimum;
    // With no range to scroll, the thumb fills the track.
    int thumb = length;
    if (range > 0) {
        // The thumb's share of the track is one page's share of the whole content: a page of 100
        // with a range of 900 on a 300 px track gives 30 px. The product is 64-bit so that large
        // ranges don't overflow.
        thumb = int(qint64(bar.pageStep) * length / (qint64(range) + bar.pageStep));
        // On a track shorter than the minimum, the lower bound drops to the track's length;
        // std::clamp requires that it not exceed the upper bound.
        thumb = std::clamp(thumb, std::min(minimumThumb, length), length);
    }
    // The thumb travels over what it leaves free, so at the maximum it ends flush with the track:
    // 270 px in the example above, and position 450 of 900 puts it at 135.
    const int offset = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                       length - thumb, bar.upsideDown);
    return horizontal ? QRect(bar.rect.left() + offset, bar.rect.top(), thumb, bar.rect.height())
                      : QRect(bar.rect.left(), bar.rect.top() + offset, bar.rect.width(), thumb);
}

} // namespace

int KitProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return theme::scrollBarWidthPx;
    // The same minimum that thumbRect applies, so code asking the style gets a matching answer.
    case PM_ScrollBarSliderMin:
        return minimumThumb;
    case PM_ToolTipLabelFrameWidth:
        return 5;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect KitProxyStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl subControl, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    // No arrow buttons: the whole bar is track.
    const QRect thumb = thumbRect(*bar);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    switch (subControl) {
    case SC_ScrollBarSlider:
        return thumb;
    case SC_ScrollBarGroove:
        return bar->rect;
    case SC_ScrollBarSubPage:
        // QRect's corner points are inclusive, hence the one pixel off the thumb's edge. With the
        // thumb at the very start this rectangle is empty and no click hits it.
        return horizontal ? QRect(bar->rect.topLeft(), QPoint(thumb.left() - 1, bar->rect.bottom()))
                          : QRect(bar->rect.topLeft(), QPoint(bar->rect.right(), thumb.top() - 1));
    case SC_ScrollBarAddPage:
        return horizontal
                   ? QRect(QPoint(thumb.right() + 1, bar->rect.top()), bar->rect.bottomRight())
                   : QRect(QPoint(bar->rect.left(), thumb.bottom() + 1), bar->rect.bottomRight());
    default:
        return {};
    }
}

QStyle::SubControl KitProxyStyle::hitTestComplexControl(ComplexControl control,
                                                        const QStyleOptionComplex* option,
                                                        const QPoint& position,
                                                        const QWidget* widget) const
{
    if (control != CC_ScrollBar) {
        return QProxyStyle::hitTestComplexControl(control, option, position, widget);
    }
    // These three parts tile the bar without overlapping. The groove is not tested, since it
    // covers them all.
    for (SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
        if (subControlRect(control, option, part, widget).contains(position)) {
            return part;
        }
    }
    return SC_None;
}

void KitProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->fillRect(bar->rect, themeColor(u"--color-background"));
    // With nothing to scroll, just the plain track is painted.
    if (bar->maximum > bar->minimum) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(themeColor(u"--color-background-dark"));
        painter->drawRoundedRect(QRectF(thumbRect(*bar)), 3, 3);
    }
    painter->restore();
}

int KitProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    // A click on the track moves straight there, as on the web.
    if (hint == SH_ScrollBar_LeftClickAbsolutePosition) {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace hourbloom::ui
