#pragma once

#include "ui/activities/ActivityRowEditor.h"
#include "ui/kit/AccessibleItems.h"

#include <QListView>
#include <QPointer>
#include <optional>

namespace hourbloom {
class TagStore;
}

namespace hourbloom::ui {

class ActivityDelegate;
class SheetModel;
class TagSelector;

// The rows of one sheet column. The focused row carries the inputs; a press
// on a row's handle drags it, on its tag icon manages its tags, on a chip's
// close mark removes that tag. Up and Down move between rows, Delete (outside
// a text field) deletes the focused activity. Typed letters never search the
// list while a row has the inputs. A screen reader focuses a row as a click
// does, and finds the row's inputs under it.
class ActivityList final : public QListView, public AccessibleItems
{
    Q_OBJECT

public:
    ActivityList(SheetModel& model, ActivityDelegate& delegate, const TagStore& tags,
                 QWidget* parent = nullptr);
    ~ActivityList() override;

    // Focuses the row of the activity (when shown) and puts the cursor in its title.
    void focusActivity(qint64 activityId);
    // The tags' names changed: rows are measured and painted again.
    void forgetRowHeights();

    QList<ItemAction> itemActions(const QModelIndex& index) const override;
    bool runItemAction(const QModelIndex& index, const QString& name) override;
    void focusItem(const QModelIndex& index) override;

Q_SIGNALS:
    void focused(std::optional<qint64> activityId);
    void dragMoved(qint64 dragged, qint64 target);
    void dragFinished();
    void tagIconClicked(qint64 activityId, bool alt);
    void removeActivityTag(qint64 activityId, qint64 tagId);
    void deleteActivity(qint64 activityId);
    // A tag taken or created in the picker; the title without its "#word".
    void addActivityTags(qint64 activityId, const QList<qint64>& tagIds, const QString& title);
    void createActivityTag(qint64 activityId, const QString& name, const QString& title);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openEditor(const QModelIndex& index);
    void restoreFocus();
    void titleTyped(const QString& text);
    void titleKey(QKeyEvent* event, bool* handled);
    // The "#word" picker of the focused title, while open.
    TagSelector* openTagSelector() const;
    void closeTagSelector();
    void takeFromSelector(std::optional<qint64> tagId, const QString& name);
    qint64 idAt(int row) const;

    SheetModel& m_model;
    ActivityDelegate& m_delegate;
    const TagStore& m_tags;
    TagSelector* m_selector = nullptr;
    QPointer<ActivityRowEditor> m_editor;
    QPersistentModelIndex m_editorIndex;
    std::optional<qint64> m_focusedId;
    std::optional<qint64> m_dragged;
};

} // namespace hourbloom::ui
