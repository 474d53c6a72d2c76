/*
 * Lays out each combination of text, font and width once and returns the stored layout on later
 * calls.
 */
#include "ui/today/RowTextCache.h"

#include <QFontMetrics>

namespace hourbloom::ui {

const QStaticText& RowTextCache::text(const QString& text, const QFont& font, int width)
{
    Key key{text, font, width};
    auto found = m_texts.constFind(key);
    if (found == m_texts.cend()) {
        // Clearing or growing the hash ends references returned earlier, so use each result before
        // asking for the next.
        if (m_texts.size() >= limit) {
            m_texts.clear();
        }
        QStaticText laid(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
        laid.setTextFormat(Qt::PlainText);
        laid.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.prepare(QTransform(), font);
        found = m_texts.insert(std::move(key), std::move(laid));
    }
    return *found;
}

} // namespace hourbloom::ui
