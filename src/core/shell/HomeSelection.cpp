/*
 * Holds the picks as optional ids. Each setter writes all its fields before its one `changed`, so
 * listeners never see a half-made pick; the signal goes out even when the values stay the same.
 */
#include "core/shell/HomeSelection.h"

namespace hourbloom {

void HomeSelection::selectRow(std::optional<qint64> rowId)
{
    m_selectedRowId = rowId;
    Q_EMIT changed();
}

void HomeSelection::selectTask(std::optional<qint64> taskId)
{
    m_selectedTaskId = taskId;
    m_activeId.reset();
    Q_EMIT changed();
}

void HomeSelection::selectActivity(std::optional<qint64> activityId)
{
    m_selectedActivityId = activityId;
    Q_EMIT changed();
}

void HomeSelection::focusActivity(std::optional<qint64> activityId, std::optional<qint64> taskId)
{
    m_activeId = activityId;
    m_selectedActivityId.reset();
    m_selectedRowId.reset();
    m_selectedTaskId = taskId;
    Q_EMIT changed();
}

void HomeSelection::showActivityTask(qint64 activityId, qint64 taskId)
{
    // Unlike focusActivity, this keeps the clicked row and its activity.
    m_activeId = activityId;
    m_selectedTaskId = taskId;
    Q_EMIT changed();
}

void HomeSelection::clearRowAndActivity()
{
    m_selectedRowId.reset();
    m_selectedActivityId.reset();
    Q_EMIT changed();
}

void HomeSelection::clearForNavigation()
{
    // The selected activity stays here; the day change itself clears it, through HomeNavigation.
    m_selectedTaskId.reset();
    m_activeId.reset();
    m_selectedRowId.reset();
    Q_EMIT changed();
}

void HomeSelection::clearActive()
{
    m_activeId.reset();
    Q_EMIT changed();
}

} // namespace hourbloom
