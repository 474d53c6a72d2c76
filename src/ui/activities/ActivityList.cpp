/*
 * Shows the sheet's activities and keeps one row, the current one, open with real inputs. Every
 * change of the current index goes through currentChanged, which moves the editor by way of
 * openEditor and announces the activity by id. Mouse and key events are sorted into focus, tag,
 * drag and delete requests; apart from the title text, the list changes no activity itself but
 * emits signals. Typing a tag word in the title opens a selector, whose choice comes back through
 * takeFromSelector. After a model reset restoreFocus finds the activity again by its id.
 */
#include "ui/activities/ActivityList.h"

#include "ui/activities/ActivityDelegate.h"
#include "ui/activities/ActivityRowEditor.h"
#include "ui/activities/SheetModel.h"
#include "ui/activities/TagSelector.h"

#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace hourbloom::ui {

ActivityList::ActivityList(SheetModel& model, ActivityDelegate& delegate, const TagStore& tags,
                           QWidget* parent)
    : QListView(parent), m_model(model), m_delegate(delegate), m_tags(tags)
{
    enableAccessibleItems(); // before anything asks for the list's accessible object
    // Set before the model: changing it later lays out every row at once.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setModel(&model);
    setItemDelegate(&delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    // Thousands of rows of different heights are measured in one pass: their
    // heights come from a few shared shapes, and a batched layout would paint
    // nothing until its last batch.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // Connected after setModel, where the view connects its own reset, so the view has already
    // dropped its editors and current index when restoreFocus runs.
    connect(&model, &QAbstractItemModel::modelReset, this, &ActivityList::restoreFocus);
}

ActivityList::~ActivityList()
{
    // The inputs go with the list's children; what they say on the way (a
    // field losing its focus) is no longer for the list.
    if (m_editor) {
        m_editor->field(ActivityRowEditor::Field::Title).disconnect(this);
        m_editor->disconnect(this);
    }
}

qint64 ActivityList::idAt(int row) const
{
    return m_model.activityAt(row).id.valueOr(0);
}

// An id that is not in the model is ignored. Setting the index runs currentChanged at once, so
// m_editor already belongs to the new row when the title is focused below.
void ActivityList::focusActivity(qint64 activityId)
{
    const int row = m_model.rowOf(activityId);
    if (row < 0) {
        return;
    }
    const QModelIndex index = m_model.index(row);
    setCurrentIndex(index);
    scrollTo(index);
    if (m_editor) {
        m_editor->focusField(ActivityRowEditor::Field::Title);
    }
}

void ActivityList::forgetRowHeights()
{
    // The cache is emptied before the layout is scheduled, as that layout asks the delegate for
    // the heights.
    m_delegate.forgetHeights();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void ActivityList::keyboardSearch(const QString& search)
{
    // Letters are meant for the row's inputs, never a jump to another row.
    if (!m_editor) {
        QListView::keyboardSearch(search);
    }
}

// Moves the inputs to another row; an invalid index only takes them away. The old editor is closed
// before m_editorIndex is overwritten, since that index is the only way to reach it.
void ActivityList::openEditor(const QModelIndex& index)
{
    closeTagSelector();
    if (m_editorIndex.isValid()) {
        closePersistentEditor(m_editorIndex);
    }
    m_editor = nullptr;
    m_editorIndex = index;
    // Tells the delegate to leave this row's texts unpainted, or they would show behind the
    // inputs.
    m_delegate.setEditedActivity(index.isValid() ? std::optional<qint64>(idAt(index.row()))
                                                 : std::nullopt);
    if (!index.isValid()) {
        return;
    }
    openPersistentEditor(index);
    // The view creates the editor through the delegate, so it is fetched back here to connect its
    // signals.
    m_editor = qobject_cast<ActivityRowEditor*>(indexWidget(index));
    if (m_editor) {
        connect(&m_editor->field(ActivityRowEditor::Field::Title), &QLineEdit::textEdited, this,
                &ActivityList::titleTyped);
        connect(m_editor, &ActivityRowEditor::titleKey, this, &ActivityList::titleKey);
        connect(&m_editor->field(ActivityRowEditor::Field::Title), &QLineEdit::editingFinished,
                this, &ActivityList::closeTagSelector);
        connect(m_editor, &ActivityRowEditor::moveRow, this, [this](int step) {
            // A step off either end is ignored: from row 0, a step of -1 gives -1 and the focus
            // stays.
            const int row = currentIndex().row() + step;
            if (row >= 0 && row < m_model.rowCount()) {
                focusActivity(idAt(row));
            }
        });
    }
}

void ActivityList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    openEditor(current);
    const std::optional<qint64> id =
        current.isValid() ? std::optional<qint64>(idAt(current.row())) : std::nullopt;
    // The same activity can become current again at another index; the editor is reopened, but
    // listeners hear only of a different id.
    if (id != m_focusedId) {
        m_focusedId = id;
        Q_EMIT focused(id);
    }
}

void ActivityList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The focused activity went: its inputs go with it, and no other row
    // takes the focus in its stead.
    const QModelIndex current = currentIndex();
    // Cleared before the base class runs, which would otherwise make a neighbouring row current.
    // With rows 2 to 4 going, a current row 3 is cleared, and currentChanged closes the editor and
    // emits focused without an id.
    if (current.isValid() && current.row() >= start && current.row() <= end) {
        selectionModel()->clearCurrentIndex();
    }
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void ActivityList::restoreFocus()
{
    // A new set of rows: the focused activity keeps its inputs where it now is.
    m_editor = nullptr;
    m_editorIndex = QPersistentModelIndex();
    m_delegate.setEditedActivity(std::nullopt);
    // Read before the new inputs exist: the title takes the focus only if the list or one of its
    // children had it, so a reset does not pull it away from another part of the window.
    const bool hadFocus = hasFocus() || (focusWidget() && isAncestorOf(focusWidget()));
    if (!m_focusedId) {
        return;
    }
    const int row = m_model.rowOf(*m_focusedId);
    // The id is kept although its row is gone, so a later reset that brings the activity back can
    // restore it.
    if (row < 0) {
        return;
    }
    // The focused activity is the same as before, so the list emits nothing while its index is set
    // again.
    const QSignalBlocker quiet(this);
    setCurrentIndex(m_model.index(row));
    openEditor(m_model.index(row));
    if (hadFocus && m_editor) {
        m_editor->focusField(ActivityRowEditor::Field::Title);
    }
}

// Tests the parts of the row in order. A chip's close mark and the tag icon act at once and leave
// the current row alone; anything else makes the row current first, then starts a drag or focuses
// a field.
void ActivityList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const int row = index.row();
    const qint64 id = idAt(row);
    const SheetRowGeometry g = m_delegate.geometry(visualRect(index), row, font());
    if (const std::optional<qint64> tag = g.chips.closeAt(at)) {
        Q_EMIT removeActivityTag(id, *tag);
        return;
    }
    if (g.tagIcon.contains(at)) {
        Q_EMIT tagIconClicked(id, event->modifiers().testFlag(Qt::AltModifier));
        return;
    }
    setCurrentIndex(index);
    if (g.handle.contains(at)) {
        if (m_model.activityAt(row).status.valueOr(ActivityStatus::Idle) !=
            ActivityStatus::Cancelled) {
            // The id is kept rather than the row, since the row's number may change while the drag
            // reorders the sheet.
            m_dragged = id;
            viewport()->setCursor(Qt::ClosedHandCursor);
        }
        return;
    }
    if (!m_editor) {
        return;
    }
    using Field = ActivityRowEditor::Field;
    // A click that hits none of the other fields, such as one on the chips, goes to the title.
    Field field = Field::Title;
    if (g.location.contains(at)) {
        field = Field::Location;
    } else if (g.number.contains(at)) {
        field = Field::Number;
    } else if (g.date.contains(at)) {
        field = Field::Date;
    }
    m_editor->focusField(field);
}

void ActivityList::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragged) {
        QListView::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    std::optional<int> hovered;
    // Only the handle of another row counts as a target. Anywhere else hovered stays empty, which
    // removes the previous row's highlight.
    if (index.isValid() && idAt(index.row()) != *m_dragged &&
        m_delegate.geometry(visualRect(index), index.row(), font()).handle.contains(at)) {
        hovered = index.row();
        Q_EMIT dragMoved(*m_dragged, idAt(index.row()));
    }
    m_delegate.setHoveredTarget(hovered);
    viewport()->update();
}

void ActivityList::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragged) {
        // The drag's state is cleared before dragFinished, so listeners find no drag still
        // running.
        m_dragged.reset();
        m_delegate.setHoveredTarget(std::nullopt);
        viewport()->unsetCursor();
        viewport()->update();
        Q_EMIT dragFinished();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void ActivityList::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Delete && current.isValid()) {
        Q_EMIT deleteActivity(idAt(current.row()));
        return;
    }
    // With a row open, these keys lead from the list into its title; without one they go to the
    // base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_F2) &&
        m_editor) {
        m_editor->focusField(ActivityRowEditor::Field::Title);
        return;
    }
    QListView::keyPressEvent(event);
}

// The selector is kept after its first use, so a hidden one counts as closed and gives null.
TagSelector* ActivityList::openTagSelector() const
{
    return m_selector && m_selector->isVisible() ? m_selector : nullptr;
}

// Runs on textEdited, which a user's typing emits but setText does not, so stripping the word in
// takeFromSelector does not open the selector again.
void ActivityList::titleTyped(const QString& text)
{
    const std::optional<QString> word = TagPicker::trailingWord(text);
    if (!word || !m_editor) {
        closeTagSelector();
        return;
    }
    if (!m_selector) {
        m_selector = new TagSelector(m_tags, this);
        connect(m_selector, &TagSelector::selectTag, this,
                [this](qint64 tagId) { takeFromSelector(tagId, QString()); });
        connect(m_selector, &TagSelector::createTag, this,
                [this](const QString& name) { takeFromSelector(std::nullopt, name); });
    }
    m_selector->setTerm(*word);
    const QLineEdit& title = m_editor->field(ActivityRowEditor::Field::Title);
    // Placed in global coordinates, 8 to the left of the title and 2 below it: a title 24 high
    // gives the offset (-8, 26).
    m_selector->move(title.mapToGlobal(QPoint(-8, title.height() + 2)));
    m_selector->show();
}

// While the selector is open, the arrows, Return, Enter and Escape steer it and are marked as
// handled. Otherwise handled is left as it came, so the key keeps its usual meaning in the title.
void ActivityList::titleKey(QKeyEvent* event, bool* handled)
{
    if (!openTagSelector()) {
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        m_selector->navigateDown();
        break;
    case Qt::Key_Up:
        m_selector->navigateUp();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_selector->selectHighlighted();
        break;
    case Qt::Key_Escape:
        closeTagSelector();
        break;
    default:
        return;
    }
    *handled = true;
}

void ActivityList::closeTagSelector()
{
    if (m_selector) {
        m_selector->hide();
    }
}

// Takes either an existing tag's id or the name of a new one. The typed tag word is removed from
// the title, and the stripped title travels with the signal so that tag and title can be stored
// together.
void ActivityList::takeFromSelector(std::optional<qint64> tagId, const QString& name)
{
    closeTagSelector();
    if (!m_editor) {
        return;
    }
    QLineEdit& title = m_editor->field(ActivityRowEditor::Field::Title);
    const QString stripped = TagPicker::stripTrailingWord(title.text());
    title.setText(stripped);
    // Taken from the editor, whose title was just read, so the id and the text belong to the same
    // activity.
    const qint64 id = m_editor->activity().id.valueOr(0);
    if (tagId) {
        Q_EMIT addActivityTags(id, {*tagId}, stripped);
    } else {
        Q_EMIT createActivityTag(id, name, stripped);
    }
}

void ActivityList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Chips wrap by the width: row heights follow it.
    scheduleDelayedItemsLayout();
}

QList<ItemAction> ActivityList::itemActions(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return {};
    }
    // The one action offered is the standard press, labelled as editing; runItemAction answers to
    // the same name and refuses others.
    return {{QAccessibleActionInterface::pressAction(), tr("编辑活动"), QString()}};
}

bool ActivityList::runItemAction(const QModelIndex& index, const QString& name)
{
    if (!index.isValid() || name != QAccessibleActionInterface::pressAction()) {
        return false;
    }
    focusItem(index);
    return true;
}

void ActivityList::focusItem(const QModelIndex& index)
{
    // An index from another model would carry a row number that means nothing here.
    if (!index.isValid() || index.model() != &m_model) {
        return;
    }
    // Should no editor open for the row, the focus stays on the list itself.
    setFocus(Qt::OtherFocusReason);
    // The row's inputs take the focus from the list, as after a click on the row.
    focusActivity(idAt(index.row()));
}

} // namespace hourbloom::ui
