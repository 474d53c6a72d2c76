#pragma once

#include "core/activities/KanbanColumn.h"

#include <QWidget>

class QLineEdit;
class QMenu;
class QToolButton;

namespace hourbloom {
class Clock;
class HomeLists;
class HomeSelection;
class TagStore;
} // namespace hourbloom

namespace hourbloom::ui {

class ActivityDelegate;
class ActivityList;
class SheetModel;

// One column of the sheet: its search field with the filter menu, the button
// that adds a column (first column) or removes this one, and its rows.
class ActivitySection final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minWidth = 240;

    ActivitySection(HomeLists& lists, const HomeSelection& selection, const TagStore& tags,
                    const Clock& clock, const KanbanColumn& column, QWidget* parent = nullptr);
    ~ActivitySection() override;

    SheetModel& model() const { return *m_model; }
    ActivityList& list() const { return *m_list; }
    // Only the first column adds columns, and only while there is room.
    void setCanAddColumn(bool can);

Q_SIGNALS:
    void columnChanged(const KanbanColumn& column);
    void addColumn();
    void removeColumn(qint64 columnId);
    void searchFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setColumn(const KanbanColumn& column);
    SheetModel* m_model;
    ActivityDelegate* m_delegate;
    ActivityList* m_list;
    QLineEdit* m_search;
    QMenu* m_filters;
    QToolButton* m_columnButton;
};

} // namespace hourbloom::ui
