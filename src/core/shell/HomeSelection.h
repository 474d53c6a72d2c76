#pragma once

#include <QObject>
#include <optional>

namespace hourbloom {

// What the home page has picked out: the activity focused in the sheet, the
// today row last clicked with its activity, and the task record on show.
class HomeSelection final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::optional<qint64> activeId() const { return m_activeId; }
    std::optional<qint64> selectedActivityId() const { return m_selectedActivityId; }
    std::optional<qint64> selectedTaskId() const { return m_selectedTaskId; }
    std::optional<qint64> selectedRowId() const { return m_selectedRowId; }

    // The three parts of a click on a today row.
    void selectRow(std::optional<qint64> rowId);
    // Showing a task record lets go of the focused activity.
    void selectTask(std::optional<qint64> taskId);
    void selectActivity(std::optional<qint64> activityId);

    // An activity focused in the sheet, with the task record it leads to.
    void focusActivity(std::optional<qint64> activityId, std::optional<qint64> taskId);
    // A task record made for an activity of the sheet.
    void showActivityTask(qint64 activityId, qint64 taskId);
    // The day on show moved: its rows are no longer on screen.
    void clearRowAndActivity();
    // Date navigation starts from nothing picked but the sheet's highlight.
    void clearForNavigation();
    void clearActive();

Q_SIGNALS:
    void changed();

private:
    std::optional<qint64> m_activeId;
    std::optional<qint64> m_selectedActivityId;
    std::optional<qint64> m_selectedTaskId;
    std::optional<qint64> m_selectedRowId;
};

} // namespace hourbloom
