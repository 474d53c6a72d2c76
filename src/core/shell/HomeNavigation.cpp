#include "core/shell/HomeNavigation.h"

#include "core/shell/AppDateService.h"
#include "core/shell/HomeLists.h"
#include "core/shell/HomeSelection.h"

#include <QLoggingCategory>

namespace hourbloom {

Q_DECLARE_LOGGING_CATEGORY(lcHome)

namespace {

template <typename Record>
const Record* findById(const QList<Record>& list, std::optional<qint64> id)
{
    // Without this guard an empty id would equal the empty id of a record that has none.
    if (!id) {
        return nullptr;
    }
    for (const Record& record : list) {
        if (record.id.optional() == id) {
            return &record;
        }
    }
    return nullptr;
}

// Takes the first match in list order; the callers pass the rows of all days, not just the day on
// show.
template <typename Row> const Row* firstRowOf(const QList<Row>& rows, qint64 activityId)
{
    for (const Row& row : rows) {
        if (row.activityId.optional() == activityId) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

HomeNavigation::HomeNavigation(HomeLists& lists, HomeSelection& selection, AppDateService& dates,
                               QObject* parent)
    : QObject(parent), m_lists(lists), m_selection(selection), m_dates(dates)
{
    connect(&dates, &AppDateService::appDateChanged, this, [this] {
        m_selection.clearRowAndActivity();
        qCInfo(lcHome) << "[HomeView] App date changed, activity selection cleared.";
    });
    connect(&lists, &HomeLists::changed, this, [this](const ListsDelta& delta) {
        const std::optional<qint64> active = m_selection.activeId();
        // Only the focus goes; the task record on show stays selected.
        if (active && delta.activities.removed.contains(*active)) {
            m_selection.clearActive();
        }
    });
}

void HomeNavigation::updateActiveId(std::optional<qint64> activityId)
{
    std::optional<qint64> taskId;
    if (const Activity* a = findById(m_lists.activities(), activityId)) {
        const Todo* t = firstRowOf(m_lists.todos(), *activityId);
        const Schedule* s = firstRowOf(m_lists.schedules(), *activityId);
        if (a->taskId.has()) {
            taskId = *a->taskId;
        } else if (t && t->taskId.has()) {
            taskId = *t->taskId;
        } else if (s && s->taskId.has()) {
            taskId = *s->taskId;
        }
    }
    m_selection.focusActivity(activityId, taskId);
}

void HomeNavigation::goToTodo(qint64 todoId)
{
    if (findById(m_lists.todos(), std::optional<qint64>(todoId))) {
        m_dates.navigateToDay(todoId);
    }
}

std::optional<Todo> HomeNavigation::pickOrGoToTodo(qint64 activityId)
{
    if (const Todo* existing = firstRowOf(m_lists.todos(), activityId)) {
        // Copied before the day moves, since the pointer looks into the list and whatever listens
        // to the signals may change that list.
        const Todo found = *existing;
        goToTodo(found.id.valueOr(0));
        updateActiveId(activityId);
        return found;
    }
    m_lists.act(&ActivityOperations::pickActivityTodo, activityId);
    return std::nullopt;
}

void HomeNavigation::navigateDate(const QString& where)
{
    m_selection.clearForNavigation();
    m_dates.navigateDate(where);
}

QList<qint64> HomeNavigation::taskPanelTagIds() const
{
    const std::optional<qint64> activeId = m_selection.activeId();
    const std::optional<qint64> rowId = m_selection.selectedRowId();
    const Activity* source = findById(m_lists.activities(), activeId);
    // The clicked row counts only while nothing is focused: a focused id that matches no activity
    // gives no tags, not the row's.
    if (!activeId && rowId) {
        std::optional<qint64> activityId;
        if (const Todo* t = findById(m_lists.todos(), rowId)) {
            activityId = t->activityId.optional();
        } else if (const Schedule* s = findById(m_lists.schedules(), rowId)) {
            activityId = s->activityId.optional();
        }
        source = findById(m_lists.activities(), activityId);
    }
    return source && source->tagIds.has() ? *source->tagIds : QList<qint64>{};
}

} // namespace hourbloom
