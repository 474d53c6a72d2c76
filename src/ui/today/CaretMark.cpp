/*
 * Plays one short animation over its parent and then deletes itself. showAt places the widget and
 * starts m_time, whose ticks only ask for a repaint; paintEvent turns the current time into size
 * and opacity through frameAt, so nothing is carried from frame to frame. It must be created with
 * new, because the end of the animation calls deleteLater, and a plain pointer to it dangles after
 * that.
 */
#include "ui/today/CaretMark.h"

#include "ui/common/Theme.h"

#include <QPainter>

namespace hourbloom::ui {

namespace {

struct Frame
{
    qreal width;
    qreal height;
    qreal opacity;
};

// Squashed and nearly opaque, then tall and opaque at half time, then at its
// own size and gone.
Frame frameAt(qreal t)
{
    // Two straight runs that meet at t = 0.5 in 1.1, 1.2 and 1.0, so nothing jumps there. At t =
    // 0.25, u is 0.5 and the frame is 1.35 wide, 0.9 high and 0.925 opaque.
    if (t < 0.5) {
        const qreal u = t / 0.5;
        return {1.6 + (1.1 - 1.6) * u, 0.6 + (1.2 - 0.6) * u, 0.85 + 0.15 * u};
    }
    const qreal u = (t - 0.5) / 0.5;
    return {1.1 + (1.0 - 1.1) * u, 1.2 + (1.0 - 1.2) * u, 1.0 - u};
}

} // namespace

CaretMark::CaretMark(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("caretMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_time.setStartValue(0.0);
    m_time.setEndValue(1.0);
    m_time.setDuration(shownMs);
    connect(&m_time, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_time, &QVariantAnimation::finished, this, &QObject::deleteLater);
}

void CaretMark::showAt(const QPoint& topLeft, int lineHeight)
{
    // A line height of zero or less would leave the widget without a size, so 20 pixels stand in.
    const int height = lineHeight > 0 ? lineHeight : 20;
    // Room for the squashed and the stretched frames around the caret.
    setGeometry(topLeft.x() - markWidth, topLeft.y() - height / 2, markWidth * 3, height * 2);
    raise();
    show();
    m_time.start();
}

void CaretMark::paintEvent(QPaintEvent*)
{
    const Frame frame = frameAt(m_time.currentValue().toReal());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(frame.opacity);
    const QPointF centre = QRectF(rect()).center();
    // The widget is two lines high, so half its height is the line height again. The widest frame,
    // 1.6 * 18 = 28.8 pixels, fits in the 54 the widget has.
    const qreal w = markWidth * frame.width;
    const qreal h = height() / 2.0 * frame.height;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(u"--color-red-light"));
    painter.drawRoundedRect(box, 4, 4);
    QFont font = painter.font();
    // The glyph scales with the box, but a font's pixel size must stay above zero, so it stops at
    // 6.
    font.setPixelSize(std::max(6, int(h * 0.6)));
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("🍅"));
}

} // namespace hourbloom::ui
