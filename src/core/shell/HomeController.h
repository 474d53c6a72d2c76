#pragma once

#include "core/activities/ActivityOperations.h"
#include "core/dayplan/Timetables.h"
#include "core/shell/AppDateService.h"
#include "core/shell/HomeSelection.h"
#include "core/store/ListText.h"
#include "core/today/InterruptionRecord.h"
#include "core/today/TrackedTask.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

namespace hourbloom {

class AppContext;

// What the home page owns while it is shown: the three lists and the day on
// show, with the selections and the timetables beside them. Every user action
// on the lists is a method here; each runs the automatic rules, hands the
// day's todos to the tally and writes what it changed as one transaction.
class HomeController final : public QObject
{
    Q_OBJECT

public:
    explicit HomeController(AppContext& context, QObject* parent = nullptr);
    ~HomeController() override;

    const ActivitySheet& activities() const { return m_activities; }
    const TodoList& todos() const { return m_todos; }
    const ScheduleList& schedules() const { return m_schedules; }
    AppDateService& dates() { return m_dates; }
    HomeSelection& selection() { return m_selection; }
    Timetables& timetables() { return m_timetables; }

    // Why the lists could not be read; empty while they were. Until they are,
    // no action changes or writes anything.
    const QString& loadError() const { return m_loadError; }

    // The todos created on the day on show, and the schedules starting on it.
    TodoList viewedTodos() const;
    ScheduleList viewedSchedules() const;
    // The tags the task panel shows.
    QList<qint64> taskPanelTagIds() const;

    // Today panel
    void updateTodoStatus(qint64 todoId, bool done);
    void updateScheduleStatus(qint64 scheduleId, bool done);
    void suspendTodo(qint64 todoId);
    void cancelTodo(qint64 todoId);
    void cancelSchedule(qint64 scheduleId);
    void repeatTodo(qint64 todoId);
    void repeatSchedule(qint64 scheduleId);
    void updateTodoEst(qint64 todoId, const QList<qint64>& estimate);
    void updateTodoPomo(qint64 todoId, const QList<qint64>& real);
    // A priority typed for a todo of the day on show, with the ranks renumbered.
    enum class PriorityOutcome
    {
        Updated,
        Unchanged,
        Reserved, // a done todo holds that rank
    };
    PriorityOutcome updateTodoPriority(qint64 todoId, qint64 priority);
    // Where the timeline placed todos: todo id and position among the work
    // segments of its category.
    void placeTodos(const QList<std::pair<qint64, qint64>>& positions);
    void editTodoTitle(qint64 todoId, const QString& title);
    void editScheduleTitle(qint64 scheduleId, const QString& title);
    void editTodoStart(qint64 todoId, const QString& time);
    void editTodoDone(qint64 todoId, const QString& time);
    void editScheduleDone(qint64 scheduleId, const QString& time);
    // "追踪任务": a task record made for the row and linked, as one action.
    std::optional<TrackedTask> convertTodoToTask(qint64 todoId);
    std::optional<TrackedTask> convertScheduleToTask(qint64 scheduleId);

    // Activity sheet
    void addActivity(Activity activity);
    void pickActivityTodo(qint64 activityId);
    // "选择活动": a todo made for the activity, or, when it has one on any
    // day already, that todo's day on show instead. The existing todo, if any.
    std::optional<Todo> pickOrGoToTodo(qint64 activityId);
    // "追踪任务" in the sheet: a task record made for the activity and linked.
    std::optional<TrackedTask> convertActivityToTask(qint64 activityId);
    void deleteActivity(qint64 activityId);
    void togglePomoType(qint64 activityId);
    void repeatActivity(qint64 activityId);
    void createChildActivity(qint64 activityId);
    void increaseChildActivity(qint64 activityId);
    // An edit made in the sheet: the activity as it now is.
    void updateActivity(const Activity& activity);
    // Tags given to an activity (from the tag dialog or the picker): new ones
    // are appended and their counts raised. A closed chip: the tag removed
    // and its count lowered. Each as one action.
    void addActivityTags(qint64 activityId, const QList<qint64>& tagIds,
                         const std::optional<QString>& title = std::nullopt);
    // A tag named in the picker made and given to the activity, as one action.
    void createActivityTag(qint64 activityId, const QString& name, const QString& title);
    void removeActivityTag(qint64 activityId, qint64 tagId);
    // The focus rule: the activity, and the task record it leads to.
    void updateActiveId(std::optional<qint64> activityId);
    void goToTodo(qint64 todoId);

    // Task panel: an interruption noted in a task record and, when asked for,
    // turned into an activity (an appointment with its schedule row), as one
    // action. The record as it was stored, or nothing.
    std::optional<InterruptionRecord> recordInterruption(qint64 taskId, const QString& description,
                                                         InterruptionClass interruptionClass,
                                                         std::optional<ActivityClass> asActivity,
                                                         std::optional<qint64> dueDate);

    // Header: date navigation clears the selections first.
    void navigateDate(const QString& where);
    // Called when the window gains focus or becomes visible.
    void checkDayRollOver();

    ActivityOperations& operations() { return *m_ops; }

    // While listsChanged is signalled: the one activity the action edited, when
    // nothing else of the sheet changed (no new order, no status rule ran);
    // nothing when anything may have changed. Lets a list of thousands repaint
    // one row as a title is typed.
    std::optional<qint64> editedOnly() const { return m_editedOnly; }

    // Edits typed into one activity are written this long after the last.
    static constexpr int saveDelayMs = 300;
    // Writes what typing left unwritten; also done before any other action
    // and when the controller goes.
    void saveNow();
    bool hasUnsaved() const { return m_unsaved != 0; }

Q_SIGNALS:
    void listsChanged();

private:
    enum Dirty : unsigned
    {
        None = 0,
        Activities = 1,
        Todos = 2,
        Schedules = 4,
        All = 7,
        DaySeen = 8, // "lastHomeDay", written with the lists
    };

    // Runs one user action, then the rules, the tally and the saves.
    // `reloaded`: the lists came from the store, so every rule runs.
    template <typename Action> void act(unsigned touched, Action action, bool reloaded = false);
    bool load();
    void handViewedTodosToTally();
    // A new day seen since the page last looked: delays what was left open.
    void rollOverTo(qint64 newDay);
    QList<std::pair<qint64, std::optional<qint64>>> startValues() const;
    template <typename Row>
    std::optional<TrackedTask> convertRowToTask(QList<Row>& rows, qint64 rowId,
                                                ActivityOperations::RowList list);

    AppContext& m_context;
    ListText<Activity> m_savedActivities;
    ListText<Todo> m_savedTodos;
    ListText<Schedule> m_savedSchedules;
    ActivitySheet m_activities;
    TodoList m_todos;
    ScheduleList m_schedules;
    AppDateService m_dates;
    HomeSelection m_selection;
    Timetables m_timetables;
    std::unique_ptr<ActivityOperations> m_ops;
    QString m_loadError;
    QTimer m_saveTimer;
    unsigned m_unsaved = 0;             // lists changed in memory, not yet written
    QString m_daySeen;                  // the day to store under "lastHomeDay"
    std::optional<qint64> m_editHint;   // set by the action about to run
    std::optional<qint64> m_editedOnly; // told while listsChanged runs
};

} // namespace hourbloom
