#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>
#include <optional>

namespace hourbloom::ui {

// Something a screen reader can do to one item of a view, beyond taking the
// focus: tick its box, press one of its painted buttons, open its editor.
struct ItemAction
{
    QString name;  // the name it is asked for by ("Toggle", "Press" or its own)
    QString label; // what it is called, translated
    QString keys;  // the keys that do the same on the focused row, if any
};

// Implemented by item views whose items do more than Qt's: the items become
// accessible children with their actions and tick states, an item takes the
// keyboard focus as a click would, the editor open on an item is that item's
// child, and an empty view says what it paints instead of rows.
class AccessibleItems
{
public:
    virtual ~AccessibleItems() = default;

    virtual QList<ItemAction> itemActions(const QModelIndex& index) const = 0;
    // False when the action is not (or no longer) offered by the item.
    virtual bool runItemAction(const QModelIndex& index, const QString& name) = 0;
    // Set for an item that shows a tick box.
    virtual std::optional<bool> itemChecked(const QModelIndex& index) const
    {
        Q_UNUSED(index);
        return std::nullopt;
    }
    // Moves the keyboard focus to the item, as a click on it would.
    virtual void focusItem(const QModelIndex& index) = 0;
    // What the view paints while it has no rows.
    virtual QString emptyText() const { return {}; }

protected:
    // Each such view calls this once it exists; the first call puts the
    // accessible objects of such views in place for the whole program.
    static void enableAccessibleItems();
};

} // namespace hourbloom::ui
