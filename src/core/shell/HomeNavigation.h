#pragma once

#include "core/records/Todo.h"

#include <QObject>
#include <optional>

namespace hourbloom {

class AppDateService;
class HomeLists;
class HomeSelection;

// What the home page shows besides the lists: which activity is focused and
// which task record it leads to, and the day on show. It follows the lists
// (a removed activity is let go) and the day (its rows are no longer shown).
class HomeNavigation final : public QObject
{
    Q_OBJECT

public:
    HomeNavigation(HomeLists& lists, HomeSelection& selection, AppDateService& dates,
                   QObject* parent = nullptr);

    // The focus rule: the activity, and the task record it leads to.
    void updateActiveId(std::optional<qint64> activityId);
    // The day of the todo on show.
    void goToTodo(qint64 todoId);
    // "选择活动": a todo made for the activity, or, when it has one on any
    // day already, that todo's day on show instead. The existing todo, if any.
    std::optional<Todo> pickOrGoToTodo(qint64 activityId);
    // The header's "prev", "next", "today" or a date: the selections are
    // cleared first.
    void navigateDate(const QString& where);

    // The tags the task panel shows: of the focused activity, or of the
    // clicked row's.
    QList<qint64> taskPanelTagIds() const;

private:
    HomeLists& m_lists;
    HomeSelection& m_selection;
    AppDateService& m_dates;
};

} // namespace hourbloom
