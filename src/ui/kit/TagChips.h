#pragma once

#include "core/activities/Tag.h"

#include <QFont>
#include <QList>
#include <QRect>

class QPainter;

namespace hourbloom::ui {

// A row of tag chips (the tag renderer): one fully rounded chip per tag in the
// tag's own colours, 12 px text, wrapping with 4-pixel gaps; a closable chip
// carries a close mark. Laid out once, then painted or hit-tested.
class TagChips final
{
public:
    static constexpr int chipHeight = 20;
    static constexpr int gap = 4;

    struct Chip
    {
        Tag tag;
        QRect rect;
        QRect close; // empty when the chip cannot be closed
    };

    static QFont chipFont(const QFont& base);
    // Chips for `tags` from `origin`, wrapping at `width`.
    static TagChips lay(const QList<Tag>& tags, const QPoint& origin, int width, bool closable,
                        const QFont& base);

    const QList<Chip>& chips() const { return m_chips; }
    int height() const { return m_height; }
    void paint(QPainter& painter, std::optional<qint64> hoveredTag = {}) const;
    // The tag whose close mark is at `point`.
    std::optional<qint64> closeAt(const QPoint& point) const;

private:
    QList<Chip> m_chips;
    QFont m_font;
    int m_height = 0;
};

} // namespace hourbloom::ui
