#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

namespace hourbloom::ui {

// Row texts as last laid out, cut to their width: a table repainted for an
// animation or a moving pointer shapes each text once, not at every frame.
class RowTextCache final
{
public:
    // `text` in `font`, elided to `width`, ready to draw.
    const QStaticText& text(const QString& text, const QFont& font, int width);

private:
    struct Key
    {
        QString text;
        QFont font;
        int width;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed)
        {
            return qHashMulti(seed, key.text, key.font, key.width);
        }
    };
    // Enough for the rows of a day many times over; past it, start again.
    static constexpr qsizetype limit = 2000;

    QHash<Key, QStaticText> m_texts;
};

} // namespace hourbloom::ui
