/*
 * Gives screen readers a tree for item views that implement AccessibleItems: a node for the view
 * and, under it, nodes for its items, a table's headers and the text of an empty view. Once
 * enableAccessibleItems() has installed the factory, Qt gets the view's node from it; that node
 * makes children on request, keeps them by index and checks on each later request that a kept one
 * still fits its place. Item nodes read text, state and actions live from the model and the view.
 * The child numbering is shared by slotCount(), indexOf(), make() and stillAt(), which must change
 * together.
 */
#include "ui/kit/AccessibleItems.h"

#include "ui/kit/AccessibleChildren.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QTableView>

namespace hourbloom::ui {

namespace {

// Casts across from QObject to the unrelated interface, which needs the run-time type. The result
// is null for a null object, for anything but a widget, for a widget without the interface, and
// for a view whose derived part is already destroyed.
AccessibleItems* itemsOf(QObject* object)
{
    return object && object->isWidgetType() ? dynamic_cast<AccessibleItems*>(object) : nullptr;
}

// Maps only the corner and keeps the size. Callers pass a viewport, not the view, since item and
// section positions are relative to it.
QRect toGlobal(const QWidget& widget, const QRect& local)
{
    return QRect(widget.mapToGlobal(local.topLeft()), local.size());
}

// One item of the view: its text, its tick box, its actions, and the editor
// open on it (which Qt's own items leave out of the tree).
class ItemAccessible final : public QAccessibleInterface,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface
{
public:
    ItemAccessible(QAbstractItemView* view, const QModelIndex& index, QAccessible::Role role)
        : m_view(view), m_index(index), m_role(role)
    {
    }

    const QPersistentModelIndex& index() const { return m_index; }

    // Not while the view is being taken down: it is only a QAbstractItemView then.
    bool isValid() const override
    {
        // The last test catches a view that was given another model: the index may still be valid
        // in the old one but no longer belongs to what the view shows.
        return m_view && itemsOf(m_view.data()) && m_index.isValid() &&
               m_view->model() == m_index.model();
    }
    // An item is no QObject, so Qt cannot find this node by object; it has to be registered by id
    // to be found again.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    int childCount() const override { return editor() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && editor() ? QAccessible::queryAccessibleInterface(editor()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compared by the widget behind the interface, since the editor's interface belongs to Qt
        // and not to this node.
        return child && editor() && child->object() == editor() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* open = child(0);
        // The coordinates are global, as rect() is. Null means that the point is not on an open
        // editor.
        return open && open->rect().contains(x, y) ? open : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) {
            return {};
        }
        switch (kind) {
        case QAccessible::Name: {
            // A text the model supplies for screen readers wins over the displayed one; the
            // description falls back from its own role to the tooltip in the same way.
            const QString spoken = m_index.data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : spoken;
        }
        case QAccessible::Description: {
            const QString said = m_index.data(Qt::AccessibleDescriptionRole).toString();
            return said.isEmpty() ? m_index.data(Qt::ToolTipRole).toString() : said;
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid() || !m_view->isVisible()) {
            return {};
        }
        // An item scrolled out of sight still gets a rectangle, outside the viewport; state()
        // marks it as offscreen.
        return toGlobal(*m_view->viewport(), m_view->visualRect(m_index));
    }
    QAccessible::Role role() const override { return m_role; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Has to return here: the lines below use the view and items(), and either may be null for
        // an invalid node.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const Qt::ItemFlags flags = m_index.flags();
        state.invisible = !m_view->isVisible();
        // A view that gives the item an empty rectangle also makes it offscreen, as an empty
        // rectangle intersects nothing.
        state.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
        state.disabled = !m_view->isEnabled() || !(flags & Qt::ItemIsEnabled);
        state.focusable = true;
        // Keyboard focus belongs to the view, so its current item stands in for it. While an
        // editor has the focus the view does not, and the editor's own node reports it instead.
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        state.selectable = (flags & Qt::ItemIsSelectable) &&
                           m_view->selectionMode() != QAbstractItemView::NoSelection;
        state.selected = isSelected();
        state.editable = flags.testFlag(Qt::ItemIsEditable);
        // No value means that the item has no tick box; false means an unticked one, which must
        // still be reported as checkable.
        if (const std::optional<bool> checked = items()->itemChecked(m_index)) {
            state.checkable = true;
            state.checked = *checked;
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt casts the returned void pointer straight back to the interface asked for. With
        // several base classes each has its own address within the object, so the cast to the
        // right base must happen here.
        switch (type) {
        case QAccessible::TableCellInterface:
            return static_cast<QAccessibleTableCellInterface*>(this);
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface*>(this);
        default:
            return nullptr;
        }
    }

    bool isSelected() const override
    {
        // Tests validity itself, because a screen reader can reach it through the cell interface
        // without going through state().
        return isValid() && m_view->selectionModel() &&
               m_view->selectionModel()->isSelected(m_index);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // A list is presented as a single column, so its items are in column 0 whichever model column
    // it shows.
    int columnIndex() const override { return m_role == QAccessible::Cell ? m_index.column() : 0; }
    int rowIndex() const override { return m_index.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override
    {
        if (!isValid()) {
            return {};
        }
        // The item's own first: the first is what "activate" runs.
        QStringList names;
        for (const ItemAction& action : items()->itemActions(m_index)) {
            names << action.name;
        }
        // An item with no actions of its own offers focus as its only one, and so as its
        // "activate".
        return names << setFocusAction();
    }
    QString localizedActionName(const QString& name) const override
    {
        // Names the item does not offer, the focus action among them, fall through to Qt's own
        // wording.
        const std::optional<ItemAction> action = find(name);
        return action ? action->label : QAccessibleActionInterface::localizedActionName(name);
    }
    QString localizedActionDescription(const QString& name) const override
    {
        const std::optional<ItemAction> action = find(name);
        // An action has one label, which serves as both its name and its description.
        return action ? action->label
                      : QAccessibleActionInterface::localizedActionDescription(name);
    }
    void doAction(const QString& name) override
    {
        if (!isValid()) {
            return;
        }
        // Tested first, so an item action of the same name would never run through here.
        if (name == setFocusAction()) {
            items()->focusItem(m_index);
        } else {
            // An action that changes the model can lead to modelChange() on the view's node, which
            // deletes this object, so no member may be touched after this call.
            items()->runItemAction(m_index, name);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        const std::optional<ItemAction> action = find(name);
        // An action without keys gives an empty list, not a list holding an empty string.
        return action && !action->keys.isEmpty() ? QStringList{action->keys} : QStringList();
    }

private:
    // Null once the view is gone or being taken down, so callers check isValid() first.
    AccessibleItems* items() const { return itemsOf(m_view.data()); }
    QWidget* editor() const
    {
        QWidget* open = isValid() ? m_view->indexWidget(m_index) : nullptr;
        // Visibility is asked relative to the view: an editor hidden by itself is left out, while
        // hiding the whole view does not drop it from the tree.
        return open && open->isVisibleTo(m_view) ? open : nullptr;
    }
    std::optional<ItemAction> find(const QString& name) const
    {
        if (!isValid()) {
            return std::nullopt;
        }
        // The view is asked anew on each lookup, so an action it no longer lists for the item is
        // not found.
        for (const ItemAction& action : items()->itemActions(m_index)) {
            if (action.name == name) {
                return action;
            }
        }
        return std::nullopt;
    }

    // Becomes null when the view is destroyed, which can happen while a screen reader still holds
    // this node.
    QPointer<QAbstractItemView> m_view;
    // Persistent, so it follows its item when rows are inserted, removed or moved; stillAt()
    // relies on this to notice that the item has left its slot.
    QPersistentModelIndex m_index;
    // Cell in a table and ListItem in a list; columnIndex() and columnHeaderCells() decide by it.
    QAccessible::Role m_role;
};

// A node under the view with no children and no object of its own.
class LeafAccessible : public QAccessibleInterface
{
public:
    // Validity, text, rectangle, role and state are left to the derived classes.
    explicit LeafAccessible(QAbstractItemView* view) : m_view(view) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<QAbstractItemView> m_view;
};

// A header of a table: a column's title, or the hidden row headers and corner
// that Qt's numbering of a table's children counts.
class HeaderAccessible final : public LeafAccessible
{
public:
    // A section of -1 is the corner.
    HeaderAccessible(QTableView* view, Qt::Orientation orientation, int section)
        : LeafAccessible(view), m_orientation(orientation), m_section(section)
    {
    }

    // Does not check the section against the model's present size; stillAt() does that by
    // comparing slots.
    bool isValid() const override { return m_view && m_view->model(); }
    QString text(QAccessible::Text kind) const override
    {
        // The corner has no section to take a title from, so it stays nameless.
        if (!isValid() || kind != QAccessible::Name || m_section < 0) {
            return {};
        }
        return m_view->model()->headerData(m_section, m_orientation).toString();
    }
    QRect rect() const override
    {
        const QHeaderView* bar = header();
        // The corner and hidden sections have no place on screen.
        if (!bar || !shown()) {
            return {};
        }
        // The position allows for scrolling. A column starting at 40, 60 wide, in a bar 24 high
        // gives the rectangle 40, 0, 60, 24.
        const int start = bar->sectionViewportPosition(m_section);
        const int size = bar->sectionSize(m_section);
        const QRect local = m_orientation == Qt::Horizontal ? QRect(start, 0, size, bar->height())
                                                            : QRect(0, start, bar->width(), size);
        return toGlobal(*bar->viewport(), local);
    }
    QAccessible::Role role() const override
    {
        // Must come before the orientation: make() creates the corner as a horizontal header with
        // section -1, which would otherwise pass for a column title.
        if (m_section < 0) {
            return QAccessible::Pane;
        }
        return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !isValid();
        // Hidden headers are reported as invisible but stay in the tree, because leaving them out
        // would shift the number of each cell after them.
        state.invisible = !shown();
        return state;
    }

    Qt::Orientation orientation() const { return m_orientation; }
    int section() const { return m_section; }

private:
    // Null for the corner and once the table is gone, so both callers test the result.
    QHeaderView* header() const
    {
        const auto* table = qobject_cast<QTableView*>(m_view.data());
        if (!table || m_section < 0) {
            return nullptr;
        }
        return m_orientation == Qt::Horizontal ? table->horizontalHeader()
                                               : table->verticalHeader();
    }
    bool shown() const
    {
        const QHeaderView* bar = header();
        // A non-null bar proves that the view is still there, which makes the use of m_view after
        // it valid.
        return bar && m_view->isVisible() && !bar->isHidden() && !bar->isSectionHidden(m_section);
    }

    Qt::Orientation m_orientation;
    int m_section;
};

// What an empty view paints in place of its rows.
class EmptyAccessible final : public LeafAccessible
{
public:
    using LeafAccessible::LeafAccessible;

    // Says nothing about whether the view is still empty; stillAt() finds that out from the slot
    // count.
    bool isValid() const override { return m_view && itemsOf(m_view.data()); }
    QString text(QAccessible::Text kind) const override
    {
        return isValid() && kind == QAccessible::Name ? itemsOf(m_view.data())->emptyText()
                                                      : QString();
    }
    QRect rect() const override
    {
        // The text has no item to take a place from, so it claims the whole viewport.
        return isValid() && m_view->isVisible()
                   ? toGlobal(*m_view->viewport(), m_view->viewport()->rect())
                   : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = !isValid();
        // The validity test comes first because m_view may be null.
        state.invisible = !isValid() || !m_view->isVisible();
        state.readOnly = true;
        return state;
    }
};

// The view: Qt's numbering of children (which its focus events use), with
// our items in it.
class ViewAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit ViewAccessible(QAbstractItemView* view)
        : QAccessibleWidget(view,
                            qobject_cast<QListView*>(view) ? QAccessible::List : QAccessible::Table)
    {
    }
    // The empty text takes the slot after the regular ones. A table with three columns and no rows
    // has slots 0 to 3 for the corner and titles, and the text at 4.
    int childCount() const override { return slotCount() + (showsEmptyText() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Repeated questions get the same object as long as it still stands for this slot;
        // otherwise it is deleted and a new one made.
        if (QAccessibleInterface* known = m_children.find(index); known && stillAt(*known, index)) {
            return known;
        }
        // Has to precede keep(), which would overwrite the old id and leave its interface
        // registered.
        m_children.forget(index);
        return m_children.keep(index, make(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Knows only children that child() has already handed out; others give -1.
        return m_children.indexOf(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Screen coordinates go to the viewport's, which indexAt() expects. Only items are looked
        // up, so a point on none gives null.
        const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex at = view()->indexAt(local);
        return at.isValid() ? child(indexOf(at.row(), at.column())) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        if (!current.isValid()) {
            return nullptr;
        }
        QAccessibleInterface* item = child(indexOf(current.row(), current.column()));
        // An open editor is asked first: it holds the focus in the view's place, so the view's own
        // test below would give null.
        if (item && item->childCount() > 0 && item->child(0)->state().focused) {
            return item->child(0);
        }
        return view()->hasFocus() ? item : nullptr;
    }
    QString text(QAccessible::Text kind) const override
    {
        // Lets a screen reader that stops at the view itself read the empty text without visiting
        // its children.
        if (kind == QAccessible::Description && showsEmptyText()) {
            return itemsOf(view())->emptyText();
        }
        return QAccessibleWidget::text(kind);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Offered for lists too, which then appear as a table of one column.
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Without these limits indexOf() would land on another slot: with three columns, row 0 and
        // column 3 give 8, the header of row 1.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
            return nullptr;
        }
        return child(indexOf(row, column));
    }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : selectedIndexes()) {
            cells << child(indexOf(index.row(), index.column()));
        }
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return model() ? model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int row) const override
    {
        return model() ? model()->headerData(row, Qt::Vertical).toString() : QString();
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    // A list counts as one column however many its model has. The counts are taken under the
    // view's root index, as make() takes its indexes.
    int columnCount() const override
    {
        if (!isTable()) {
            return 1;
        }
        return model() ? model()->columnCount(view()->rootIndex()) : 0;
    }
    // With no model this is 0, which leaves only the corner and the empty text to make, so make()
    // can use the model without a test.
    int rowCount() const override { return model() ? model()->rowCount(view()->rootIndex()) : 0; }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        if (view()->selectionModel()) {
            // The selection model lists only columns that are selected in full; the rows below
            // work the same way.
            for (const QModelIndex& index : view()->selectionModel()->selectedColumns()) {
                columns << index.column();
            }
        }
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (view()->selectionModel()) {
            for (const QModelIndex& index : view()->selectionModel()->selectedRows()) {
                rows << index.row();
            }
        }
        return rows;
    }
    bool isColumnSelected(int column) const override
    {
        return view()->selectionModel() &&
               view()->selectionModel()->isColumnSelected(column, view()->rootIndex());
    }
    bool isRowSelected(int row) const override
    {
        return view()->selectionModel() &&
               view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    // These views choose rows by focus, not by selection.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // New counts can renumber nearly all slots, so the children are dropped and made again when
    // asked for. Pointers to them are invalid from here on.
    void modelChange(QAccessibleTableModelChangeEvent*) override { m_children.clear(); }

private:
    // The constructor takes nothing but a QAbstractItemView, which is what makes this cast hold.
    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }
    QAbstractItemModel* model() const { return view()->model(); }
    QTableView* tableView() const { return qobject_cast<QTableView*>(view()); }
    bool isTable() const { return tableView() != nullptr; }
    // A list shows a single column of its model, not necessarily the first, and its items must be
    // read from that one.
    int listColumn() const
    {
        const auto* list = qobject_cast<const QListView*>(view());
        return list ? list->modelColumn() : 0;
    }
    // A table counts a corner, a row of column headers and a column of row
    // headers before its cells; a list its items.
    int slotCount() const
    {
        // Two rows of three columns make 3 * 4 = 12 slots: 0 is the corner, 1 to 3 the titles, 4
        // the first row's header, 5 to 7 its cells, 8 the next header and 9 to 11 its cells.
        return isTable() ? (rowCount() + 1) * (columnCount() + 1) : rowCount();
    }
    int indexOf(int row, int column) const
    {
        // With three columns, row 1 and column 2 give 2 * 4 + 2 + 1 = 11.
        return isTable() ? (row + 1) * (columnCount() + 1) + column + 1 : row;
    }
    bool showsEmptyText() const
    {
        // A view being taken down no longer has the interface, so it counts as having no empty
        // text.
        return rowCount() == 0 && itemsOf(view()) && !itemsOf(view())->emptyText().isEmpty();
    }
    QModelIndexList selectedIndexes() const
    {
        return view()->selectionModel() ? view()->selectionModel()->selectedIndexes()
                                        : QModelIndexList();
    }

    // Undoes indexOf(): with three columns, 11 gives 11 / 4 - 1 = 1 and 11 % 4 - 1 = 2. The new
    // object belongs to the caller, which hands it to keep().
    QAccessibleInterface* make(int index) const
    {
        // child() has already checked the upper limit, so only the empty text's slot can get here.
        if (index >= slotCount()) {
            return new EmptyAccessible(view());
        }
        if (!isTable()) {
            return new ItemAccessible(view(),
                                      model()->index(index, listColumn(), view()->rootIndex()),
                                      QAccessible::ListItem);
        }
        const int width = columnCount() + 1;
        const int row = index / width - 1;
        const int column = index % width - 1;
        // Tested before the column, so the corner, where both are -1, becomes a horizontal header
        // with section -1; stillAt() expects slot 0 for it.
        if (row < 0) {
            return new HeaderAccessible(tableView(), Qt::Horizontal, column);
        }
        if (column < 0) {
            return new HeaderAccessible(tableView(), Qt::Vertical, row);
        }
        return new ItemAccessible(view(), model()->index(row, column, view()->rootIndex()),
                                  QAccessible::Cell);
    }
    // A kept child still stands for what is now at its place.
    bool stillAt(QAccessibleInterface& kept, int index) const
    {
        if (!kept.isValid()) {
            return false;
        }
        if (const auto* item = dynamic_cast<const ItemAccessible*>(&kept)) {
            const QModelIndex at = item->index();
            // When a row is inserted before the first in a list, the item kept at 0 moves to row 1
            // and no longer matches, so child(0) makes a new one.
            return index < slotCount() && indexOf(at.row(), isTable() ? at.column() : 0) == index;
        }
        if (const auto* header = dynamic_cast<const HeaderAccessible*>(&kept)) {
            // Uses the present width: the header of row 1 is at 8 with three columns but at 10
            // with four, so an added column makes the kept one at 8 outdated.
            const int width = columnCount() + 1;
            const int at = header->section() < 0 ? 0
                           : header->orientation() == Qt::Horizontal
                               ? header->section() + 1
                               : (header->section() + 1) * width;
            return index < slotCount() && at == index;
        }
        return index >= slotCount(); // the empty view's text
    }
    // Mutable because child() is const in Qt's interface yet makes and keeps children. Its
    // destructor deletes them together with this node.
    mutable AccessibleChildren m_children;
};

QList<QAccessibleInterface*> ItemAccessible::columnHeaderCells() const
{
    QAccessibleInterface* view = parent();
    // Only table cells have a title above them; list items give an empty list.
    if (!isValid() || m_role != QAccessible::Cell || !view) {
        return {};
    }
    // Titles fill the slots right after the corner, so column 0 is at 1. Asking the view's node
    // gives the same registered object as walking the tree does.
    QAccessibleInterface* header = view->child(m_index.column() + 1);
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>();
}

// The class name is ignored, as the casts decide. Null leaves the object to Qt's other factories,
// so views without the interface keep their usual node.
QAccessibleInterface* itemsFactory(const QString&, QObject* object)
{
    auto* view = qobject_cast<QAbstractItemView*>(object);
    return view && itemsOf(view) ? new ViewAccessible(view) : nullptr;
}

} // namespace

void AccessibleItems::enableAccessibleItems()
{
    // The initializer of a static local runs on the first call only, so calling this repeatedly
    // installs the factory once.
    static const bool installed = [] {
        QAccessible::installFactory(&itemsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace hourbloom::ui
