#pragma once

#include <QColor>
#include <QHash>
#include <QIconEngine>
#include <QPixmap>

namespace hourbloom::ui {

// An SVG drawn in one colour, rendered only at the sizes it is painted at:
// start-up then pays for the icons on screen, not every state and scale.
class TintedSvgIconEngine final : public QIconEngine
{
public:
    TintedSvgIconEngine(QString path, QColor color);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& devicePixels, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QPixmap render(QSize devicePixels) const;

    QString m_path;
    QColor m_color;
    QHash<quint64, QPixmap> m_rendered; // by device size and mode
};

} // namespace hourbloom::ui
