/*
 * Builds and paints one notification card that ends by itself. The close button and the
 * single-shot timer both lead to dismiss(), which hides the card, emits closed() so its owner can
 * let go of it, and then schedules its deletion. The widget is larger than the visible card by the
 * shadow's room, and the layout margins and the painting take that room from the same constant.
 */
#include "ui/kit/Toast.h"

#include "ui/common/Theme.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/SoftShadow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace hourbloom::ui {

namespace {

constexpr int radius = 8;
constexpr int shadow = 6; // room around the card for its shadow

} // namespace

Toast::Toast(NoticeKind kind, const QString& title, const QString& content, int durationMs,
             bool keepWhileHovered, QWidget* parent)
    : QFrame(parent), m_keepWhileHovered(keepWhileHovered)
{
    setFixedWidth(width);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(title);
    setAccessibleDescription(content);
    auto* row = new QHBoxLayout(this);
    // Margins count from the widget's edge, so the shadow's room is added: 6 + 14 = 20 px on the
    // left leaves 14 px inside the painted card.
    row->setContentsMargins(shadow + 14, shadow + 12, shadow + 8, shadow + 14);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(fluentIcon(noticeIcon(kind), noticeColor(kind)).pixmap(20, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* heading = new QLabel(title, this);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(16);
    headingFont.setWeight(QFont::Medium);
    heading->setFont(headingFont);
    texts->addWidget(heading);
    auto* body = new QLabel(content, this);
    body->setWordWrap(true);
    body->setTextFormat(Qt::PlainText);
    texts->addWidget(body);
    row->addLayout(texts, 1);
    m_close = new QPushButton(this);
    m_close->setIcon(fluentIcon(u"dismiss_16_regular", themeColor(u"--color-text-secondary")));
    m_close->setFlat(true);
    m_close->setFixedSize(22, 22);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(tr("关闭"));
    m_close->setAccessibleName(tr("关闭"));
    row->addWidget(m_close, 0, Qt::AlignTop);
    connect(m_close, &QPushButton::clicked, this, &Toast::dismiss);

    m_timer.setSingleShot(true);
    // A zero or negative duration becomes 1 ms, so such a toast closes almost at once instead of
    // staying.
    m_timer.setInterval(std::max(1, durationMs));
    connect(&m_timer, &QTimer::timeout, this, &Toast::dismiss);
    m_timer.start();
}

void Toast::dismiss()
{
    m_timer.stop();
    hide();
    // Emitted while the object is still whole. Deletion waits for the event loop, because this can
    // run inside the close button's own click.
    Q_EMIT closed();
    deleteLater();
}

void Toast::enterEvent(QEnterEvent* event)
{
    if (m_keepWhileHovered) {
        m_timer.stop();
    }
    QFrame::enterEvent(event);
}

void Toast::leaveEvent(QEvent* event)
{
    // Starting again grants the full interval, not the time that was left. A toast already hidden
    // by dismiss() must not get its timer back.
    if (m_keepWhileHovered && isVisible()) {
        m_timer.start();
    }
    QFrame::leaveEvent(event);
}

void Toast::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
    paintSoftShadow(painter, card, radius, toQColor(theme::kit().cardShadow), shadow, 2,
                    theme::kit().cardShadow.alpha / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(u"--color-background"));
    painter.drawRoundedRect(card, radius, radius);
}

} // namespace hourbloom::ui
