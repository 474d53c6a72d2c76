/*
 * Keeps Qt's ids of the registered interfaces, not pointers, so each lookup goes through Qt's own
 * registry.
 */
#include "ui/kit/AccessibleChildren.h"

namespace hourbloom::ui {

QAccessibleInterface* AccessibleChildren::find(int index) const
{
    const auto kept = m_ids.constFind(index);
    return kept == m_ids.cend() ? nullptr : QAccessible::accessibleInterface(*kept);
}

QAccessibleInterface* AccessibleChildren::keep(int index, QAccessibleInterface* made)
{
    if (made) {
        // An id already kept at this index would be overwritten and its interface left registered,
        // so call forget() first when replacing one.
        m_ids.insert(index, QAccessible::registerAccessibleInterface(made));
    }
    return made;
}

void AccessibleChildren::forget(int index)
{
    // Does nothing for an index that was never kept.
    if (const auto kept = m_ids.constFind(index); kept != m_ids.cend()) {
        QAccessible::deleteAccessibleInterface(*kept);
        m_ids.erase(kept);
    }
}

void AccessibleChildren::clear()
{
    for (const QAccessible::Id id : std::as_const(m_ids)) {
        QAccessible::deleteAccessibleInterface(id);
    }
    m_ids.clear();
}

int AccessibleChildren::indexOf(const QAccessibleInterface* child) const
{
    // Searches all entries, as the hash is keyed by index only.
    for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child) {
            return it.key();
        }
    }
    return -1;
}

} // namespace hourbloom::ui
