#pragma once

#include "activities/ActivityOperations.h"
#include "dayplan/TimetableBlock.h"
#include "shell/AppDateService.h"
#include "today/InterruptionRecord.h"

#include <QObject>
#include <memory>
#include <optional>

namespace hourbloom {

class AppContext;

// What the home page owns while it is shown: the three lists, the day on show
// and the selections. Every user action is a method here; each runs the
// automatic rules, hands the day's todos to the tally and writes every list
// it changed once.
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

    // The todos created on the day on show, and the schedules starting on it.
    TodoList viewedTodos() const;
    ScheduleList viewedSchedules() const;

    // Why the lists could not be read; empty while they were. Until they are,
    // no action changes or writes anything.
    const QString& loadError() const { return m_loadError; }

    std::optional<qint64> activeId() const { return m_activeId; }
    std::optional<qint64> selectedActivityId() const { return m_selectedActivityId; }
    std::optional<qint64> selectedTaskId() const { return m_selectedTaskId; }
    std::optional<qint64> selectedRowId() const { return m_selectedRowId; }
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
    void updateTodoPriority(qint64 todoId, int priority);
    // Where the timeline placed todos: todo id and position among the work
    // segments of its category.
    void placeTodos(const QList<std::pair<qint64, qint64>>& positions);
    void editTodoTitle(qint64 todoId, const QString& title);
    void editScheduleTitle(qint64 scheduleId, const QString& title);
    void editTodoStart(qint64 todoId, const QString& time);
    void editTodoDone(qint64 todoId, const QString& time);
    void editScheduleDone(qint64 scheduleId, const QString& time);
    void convertTodoToTask(qint64 todoId, qint64 taskId);
    void convertScheduleToTask(qint64 scheduleId, qint64 taskId);
    void selectRow(std::optional<qint64> rowId);
    void selectTask(std::optional<qint64> taskId);
    void selectActivity(std::optional<qint64> activityId);

    // Activity sheet
    void addActivity(Activity activity);
    void pickActivityTodo(qint64 activityId);
    void deleteActivity(qint64 activityId);
    void togglePomoType(qint64 activityId);
    void repeatActivity(qint64 activityId);
    void createChildActivity(qint64 activityId);
    void increaseChildActivity(qint64 activityId);
    // An edit made in the sheet: the activity as it now is.
    void updateActivity(const Activity& activity);
    void updateActiveId(std::optional<qint64> activityId);
    void goToTodo(qint64 todoId);
    void convertActivityToTask(qint64 activityId, qint64 taskId);

    // Timetable panel: "work" whenever the page opens.
    const QString& timetableType() const { return m_timetableType; }
    const TimetableBlocks& timetableBlocks() const;
    void updateBlocks(const TimetableBlocks& blocks);
    void resetSchedule(const QString& type);
    void changeType(const QString& type);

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

Q_SIGNALS:
    void listsChanged();
    void selectionChanged();

private:
    enum Dirty : unsigned
    {
        None = 0,
        Activities = 1,
        Todos = 2,
        Schedules = 4,
        All = 7,
    };

    // Runs one user action, then the rules, the tally and the saves.
    // `reloaded`: the lists came from the store, so every rule runs.
    template <typename Action> void act(unsigned touched, Action action, bool reloaded = false);
    bool load();
    void handViewedTodosToTally();
    QList<std::pair<qint64, std::optional<qint64>>> startValues() const;
    void clearRowSelection();

    // A list as last written, with its JSON, so a write converts only what changed.
    template <typename Record> struct SavedList
    {
        QList<size_t> fingerprints;
        QList<QByteArray> texts; // each record's JSON; empty until first written
        QByteArray update(const QList<Record>& list);
    };

    AppContext& m_context;
    SavedList<Activity> m_savedActivities;
    SavedList<Todo> m_savedTodos;
    SavedList<Schedule> m_savedSchedules;
    ActivitySheet m_activities;
    TodoList m_todos;
    ScheduleList m_schedules;
    AppDateService m_dates;
    std::unique_ptr<ActivityOperations> m_ops;
    std::optional<qint64> m_activeId;
    std::optional<qint64> m_selectedActivityId;
    std::optional<qint64> m_selectedTaskId;
    std::optional<qint64> m_selectedRowId;
    QString m_loadError;
    QString m_timetableType;
    TimetableBlocks m_workBlocks;
    TimetableBlocks m_entertainmentBlocks;
};

} // namespace hourbloom
