#pragma once

#include "core/activities/Tag.h"

#include <QList>
#include <QString>
#include <optional>

namespace hourbloom {

class TagStore;

// The "#word" picker under a title: which tags it offers for the word, the
// create option, and the highlighted entry moved by the arrow keys.
class TagPicker final
{
public:
    // The word after a "#" at the end of a title ("" for a bare "#"); nothing
    // when the title does not end that way.
    static std::optional<QString> trailingWord(const QString& title);
    // The title without its trailing "#word", trimmed.
    static QString stripTrailingWord(const QString& title);
    // The most used tags first (equal counts keep catalogue order).
    static QList<Tag> mostUsed(const QList<Tag>& tags, qsizetype limit);

    TagPicker(const TagStore& tags, bool canCreate) : m_tags(tags), m_canCreate(canCreate) {}

    // A new term lists again and highlights the first entry.
    void setTerm(const QString& term);
    const QString& term() const { return m_term; }
    const QList<Tag>& listed() const { return m_listed; }
    // The trimmed term is offered as a new tag after the list.
    bool offersCreate() const { return m_offersCreate; }
    qsizetype entryCount() const { return m_listed.size() + (m_offersCreate ? 1 : 0); }

    qsizetype highlighted() const { return m_highlighted; }
    void setHighlighted(qsizetype entry);
    void navigateDown();
    void navigateUp();

    struct Choice
    {
        std::optional<qint64> tagId;   // an existing tag
        std::optional<QString> create; // or the name of a new one
    };
    // What Enter takes; nothing when nothing is listed.
    Choice highlightedChoice() const;

private:
    const TagStore& m_tags;
    bool m_canCreate;
    QString m_term;
    QList<Tag> m_listed;
    bool m_offersCreate = false;
    qsizetype m_highlighted = 0;
};

} // namespace hourbloom
