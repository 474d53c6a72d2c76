/*
 * Finds and strips the "#word" at the end of a title, and keeps the state of the list offered for
 * it. setTerm rebuilds that state from the TagStore; the arrow keys then move an index over the
 * listed tags plus the create entry, and highlightedChoice turns the index into a tag id or a new
 * name. The list is a copy, so later catalogue changes show only after another setTerm.
 */
#include "core/activities/TagPicker.h"

#include "core/activities/TagStore.h"

#include <QRegularExpression>
#include <algorithm>

namespace hourbloom {

namespace {

// Letters, digits and underscores as a script's \w would match them.
const QRegularExpression& trailingPattern()
{
    // Neither a space nor "#" is in the class, so "fix #ui #work" captures "work" and "#work now"
    // does not match.
    static const QRegularExpression pattern(QStringLiteral("#([A-Za-z0-9_]*)$"));
    return pattern;
}

} // namespace

std::optional<QString> TagPicker::trailingWord(const QString& title)
{
    const QRegularExpressionMatch match = trailingPattern().match(title);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1);
}

QString TagPicker::stripTrailingWord(const QString& title)
{
    QString stripped = title;
    stripped.remove(trailingPattern());
    return stripped.trimmed();
}

QList<Tag> TagPicker::mostUsed(const QList<Tag>& tags, qsizetype limit)
{
    QList<Tag> sorted = tags;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Tag& l, const Tag& r) { return l.count > r.count; });
    // Without this test resize would pad a short list with default tags.
    if (sorted.size() > limit) {
        sorted.resize(limit);
    }
    return sorted;
}

void TagPicker::setTerm(const QString& term)
{
    m_term = term;
    const QString trimmed = term.trimmed();
    if (trimmed.isEmpty() || trimmed == u"#") {
        m_listed = mostUsed(m_tags.tags(), 10);
    } else {
        m_listed = m_tags.findByName(trimmed);
    }
    // Needs m_listed already filled: "wor" can list "Work" and still offer creation, while "work"
    // cannot.
    m_offersCreate = m_canCreate && !trimmed.isEmpty() &&
                     std::none_of(m_listed.begin(), m_listed.end(), [&](const Tag& tag) {
                         return tag.name.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0;
                     });
    m_highlighted = 0;
}

void TagPicker::setHighlighted(qsizetype entry)
{
    if (entry >= 0 && entry < entryCount()) {
        m_highlighted = entry;
    }
}

void TagPicker::navigateDown()
{
    if (const qsizetype n = entryCount(); n > 0) {
        m_highlighted = (m_highlighted + 1) % n;
    }
}

void TagPicker::navigateUp()
{
    if (const qsizetype n = entryCount(); n > 0) {
        // Adding n first avoids a negative remainder: with 3 entries, 0 goes to (0 + 3 - 1) % 3 =
        // 2.
        m_highlighted = (m_highlighted + n - 1) % n;
    }
}

TagPicker::Choice TagPicker::highlightedChoice() const
{
    if (m_highlighted < m_listed.size()) {
        return {m_listed[m_highlighted].id, std::nullopt};
    }
    // The create entry sits one past the last tag; with no tags listed that is index 0.
    if (m_offersCreate && m_highlighted == m_listed.size()) {
        return {std::nullopt, m_term.trimmed()};
    }
    return {};
}

} // namespace hourbloom
