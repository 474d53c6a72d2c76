#pragma once

#include "core/today/RecordStrip.h"
#include "ui/kit/PaintedParts.h"

#include <QWidget>

namespace hourbloom::ui {

// The observations of the shown task record as small painted tiles, oldest
// first; a tile's tooltip is its note.
class RecordStripView final : public QWidget, public PaintedParts
{
    Q_OBJECT

public:
    static constexpr int tileWidth = 25;
    static constexpr int tileHeight = 36;
    static constexpr int gap = 4;

    explicit RecordStripView(QWidget* parent = nullptr);

    void setTiles(const QList<StripTile>& tiles);
    QSize sizeHint() const override;
    QList<PaintedPart> accessibleParts() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect tileRect(qsizetype index) const;

    QList<StripTile> m_tiles;
};

} // namespace hourbloom::ui
