/*
 * Shows a short text over the window's bottom right corner and hides it by a single-shot timer.
 * The parent must not be null, since showMessage places the bubble from the window's size.
 */
#include "ui/kit/MessageBubble.h"

#include "ui/common/Theme.h"

#include <QPainter>

namespace hourbloom::ui {

MessageBubble::MessageBubble(QWidget* window) : QLabel(window)
{
    setObjectName(QStringLiteral("messageBubble"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignCenter);
    setFixedWidth(bubbleWidth);
    setContentsMargins(10, 8, 10, 8);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, themeColor(u"--color-text-primary"));
    setPalette(palette);
    m_hide.setSingleShot(true);
    m_hide.setInterval(shownMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void MessageBubble::showMessage(const QString& text, int forMs)
{
    setText(text);
    setAccessibleName(text);
    adjustSize();
    setFixedWidth(bubbleWidth);
    // Opens upwards and to the left from 20 px inside the bottom right corner.
    const QWidget* window = parentWidget();
    // The height must already suit the new text here: an 800 by 600 window and a 35-pixel bubble
    // give (580, 545).
    move(window->width() - 20 - width(), window->height() - 20 - height());
    raise();
    show();
    // Starting a running timer restarts it, so a second message gets its full time.
    m_hide.start(forMs);
}

void MessageBubble::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(themeColor(u"--color-text-primary-transparent"));
    painter.drawRoundedRect(box.translated(0, 1), 6, 6);
    painter.setBrush(themeColor(u"--color-background"));
    painter.drawRoundedRect(box, 6, 6);
    // QLabel opens its own painter on this widget, so this one must end first.
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace hourbloom::ui
