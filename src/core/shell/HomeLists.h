#pragma once

#include "core/activities/ActivityOperations.h"
#include "core/records/ListsDelta.h"
#include "core/store/ListText.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace hourbloom {

struct SubscribedEvent;

class AppContext;
class AppDateService;
class StoreTransaction;

// The home page's three lists ("activitySheet", "todayTodo",
// "todaySchedule"): read from the store when made, changed only through
// `act`, written by what changed, and told as a `ListsDelta`.
class HomeLists final : public QObject
{
    Q_OBJECT

public:
    HomeLists(AppContext& context, const AppDateService& dates, QObject* parent = nullptr);
    // Writes what typing left unwritten; nobody is told.
    ~HomeLists() override;

    const ActivitySheet& activities() const { return m_activities; }
    const TodoList& todos() const { return m_todos; }
    const ScheduleList& schedules() const { return m_schedules; }
    // The todos created on the day on show, and the schedules starting on it.
    TodoList viewedTodos() const;
    ScheduleList viewedSchedules() const;
    // The day's appointments as the plan takes them: the schedules, and the
    // subscribed calendars' timed meetings as appointments nobody stores.
    ScheduleList plannedSchedules() const;
    // The subscribed calendars' meetings of the day on show, all-day ones too.
    QList<SubscribedEvent> viewedMeetings() const;

    // Why the lists could not be read; empty while they were. Until they are,
    // no action changes or writes anything.
    const QString& loadError() const { return m_loadError; }

    // One user action: the operation, then the automatic rules (after the
    // first action since the lists were read, every rule), the day's todos to
    // the tally, and the writes of every list it changed, as one transaction;
    // then `changed`. What the operation answers is returned (nothing for the
    // plain ones). An edit typed in place is written once typing pauses.
    template <typename Result, typename... Params, typename... Args>
    auto act(Result (ActivityOperations::*operation)(Params...), Args&&... args)
    {
        return act(
            [&](ActivityOperations& ops) { return (ops.*operation)(std::forward<Args>(args)...); });
    }
    // The same for an action that also writes another key in its transaction
    // (a tag made for the activity, the day seen).
    template <typename Operation>
    requires(!std::is_member_function_pointer_v<std::remove_cvref_t<Operation>>) auto act(
        Operation&& operation);

    // Writes what typing left unwritten; also done before any other action.
    void saveNow();
    bool hasUnsaved() const { return m_unsaved != 0; }

Q_SIGNALS:
    // After each action that changed anything, once it is written (or held
    // back for typing).
    void changed(const ListsDelta& delta);
    // A subscribed calendar was read, refreshed, added or removed.
    void calendarsChanged();
    // An edit's write waits for typing to pause (`saveNow`).
    void deferred();
    // Inside each action's transaction, after the lists' writes: a key kept
    // beside the lists is written here, so it lands with them or not at all.
    void writing();
    // The action's transaction ended; `saved`: it landed.
    void written(bool saved);

private:
    template <typename T> struct IsAnswered : std::false_type
    {
    };
    template <typename T> struct IsAnswered<ActivityOperations::Answered<T>> : std::true_type
    {
    };

    bool load();
    // Opens the action's transaction; false while the lists could not be read.
    bool begin();
    // The rules, the tally, the writes and the signal after the operation.
    void finish(ListsDelta delta, bool typedInPlace);
    void handViewedTodosToTally();
    QList<std::pair<qint64, std::optional<qint64>>> startValues() const;

    AppContext& m_context;
    const AppDateService& m_dates;
    ActivitySheet m_activities;
    TodoList m_todos;
    ScheduleList m_schedules;
    ListText<Activity> m_activityText;
    ListText<Todo> m_todoText;
    ListText<Schedule> m_scheduleText;
    std::unique_ptr<ActivityOperations> m_ops;
    QString m_loadError;
    bool m_rulesDue = true; // read, and no rule has run on what was read
    unsigned m_unsaved = 0; // lists changed in memory, not yet written
    std::unique_ptr<StoreTransaction> m_transaction;
    QList<std::pair<qint64, std::optional<qint64>>> m_startsBefore;
};

template <typename Operation>
requires(!std::is_member_function_pointer_v<std::remove_cvref_t<Operation>>) auto HomeLists::act(
    Operation&& operation)
{
    using Result = std::invoke_result_t<Operation, ActivityOperations&>;
    if constexpr (IsAnswered<Result>::value) {
        using Answer = decltype(Result::answer);
        if (!begin()) {
            return Answer{};
        }
        Result result = std::invoke(operation, *m_ops);
        finish(std::move(result.changed), false);
        return std::move(result.answer);
    } else if constexpr (std::is_same_v<Result, ActivityOperations::TypedEdit>) {
        if (begin()) {
            Result result = std::invoke(operation, *m_ops);
            finish(std::move(result.changed), result.inPlace);
        }
    } else {
        static_assert(std::is_same_v<Result, ListsDelta>, "an action says what it changed");
        if (begin()) {
            finish(std::invoke(operation, *m_ops), false);
        }
    }
}

} // namespace hourbloom
