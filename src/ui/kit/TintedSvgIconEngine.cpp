/*
 * Draws an SVG file as an icon in one colour. paint() and pixmap() both end in scaledPixmap, which
 * looks in the cache first and otherwise has render() draw the file, then lets the style adapt it
 * for the disabled and selected modes. The on and off states look the same, so the state is
 * ignored.
 */
#include "ui/kit/TintedSvgIconEngine.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <cmath>

namespace hourbloom::ui {

TintedSvgIconEngine::TintedSvgIconEngine(QString path, QColor color)
    : m_path(std::move(path)), m_color(color)
{
}

void TintedSvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                                QIcon::State state)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Rounds up so that a fraction of a pixel is not lost: 16 at a scale of 1.1 is 17.6 and
    // becomes 18.
    const QSize devicePixels(int(std::ceil(rect.width() * scale)),
                             int(std::ceil(rect.height() * scale)));
    painter->drawPixmap(rect, scaledPixmap(devicePixels, mode, state, scale));
}

QSize TintedSvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return size;
}

QPixmap TintedSvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

// As QIcon asks: `devicePixels` is already the size times the scale.
QPixmap TintedSvgIconEngine::scaledPixmap(const QSize& devicePixels, QIcon::Mode mode, QIcon::State,
                                          qreal scale)
{
    if (devicePixels.isEmpty()) {
        return {};
    }
    // Width, height and mode sit in separate bits: the mode in the lowest 8, the height above it,
    // the width from bit 32.
    const quint64 cacheKey = (quint64(devicePixels.width()) << 32) |
                             (quint64(devicePixels.height()) << 8) | quint64(mode);
    if (const auto it = m_rendered.constFind(cacheKey); it != m_rendered.cend()) {
        return *it;
    }
    QPixmap pixmap = render(devicePixels);
    if (mode != QIcon::Normal && mode != QIcon::Active && !pixmap.isNull()) {
        QStyleOption option;
        option.palette = QApplication::palette();
        pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }
    pixmap.setDevicePixelRatio(scale);
    // A null pixmap from an unreadable file is kept too, so the file is not parsed again for that
    // key.
    m_rendered.insert(cacheKey, pixmap);
    return pixmap;
}

QPixmap TintedSvgIconEngine::render(QSize devicePixels) const
{
    QSvgRenderer renderer(m_path);
    if (!renderer.isValid()) {
        return {};
    }
    QPixmap pixmap(devicePixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // SourceIn keeps the opacity already drawn and replaces its colour, so the fill must follow
    // the SVG.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), m_color);
    return pixmap;
}

QIconEngine* TintedSvgIconEngine::clone() const
{
    // The copy takes the rendered pixmaps along, and the caller owns it.
    return new TintedSvgIconEngine(*this);
}

QString TintedSvgIconEngine::key() const
{
    return QStringLiteral("hourbloom-tinted-svg");
}

bool TintedSvgIconEngine::isNull()
{
    // Tests that the file exists, not that it is a valid SVG.
    return !QFile::exists(m_path);
}

} // namespace hourbloom::ui
