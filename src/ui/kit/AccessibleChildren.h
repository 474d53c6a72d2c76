#pragma once

#include <QAccessible>
#include <QHash>

namespace hourbloom::ui {

// The accessible interfaces made for the children of a view or a painted
// widget, by index: registered with Qt when made, so a screen reader's
// repeated questions get the same object, and deleted with their parent.
class AccessibleChildren final
{
public:
    AccessibleChildren() = default;
    ~AccessibleChildren() { clear(); }
    AccessibleChildren(const AccessibleChildren&) = delete;
    AccessibleChildren& operator=(const AccessibleChildren&) = delete;

    // The child made for `index`, or null.
    QAccessibleInterface* find(int index) const;
    // Registers `made` (which may be null) as the child at `index`.
    QAccessibleInterface* keep(int index, QAccessibleInterface* made);
    void forget(int index);
    void clear();
    // The index `child` was kept at, or -1.
    int indexOf(const QAccessibleInterface* child) const;

private:
    QHash<int, QAccessible::Id> m_ids;
};

} // namespace hourbloom::ui
