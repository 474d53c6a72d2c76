#include "core/shell/HomeController.h"

#include "core/activities/TagStore.h"
#include "core/common/DateHelpers.h"
#include "core/common/IdSource.h"
#include "core/common/ThemeColors.h"
#include "core/dayplan/TimetableTemplates.h"
#include "core/shell/AppContext.h"
#include "core/store/JsonStorage.h"
#include "core/store/ListText.h"
#include "core/store/RecordListReader.h"
#include "core/store/StorageKeys.h"
#include "core/store/StoreTransaction.h"
#include "core/today/PomoTally.h"
#include "core/today/TaskService.h"
#include "core/today/TodayRows.h"

#include <QDate>
#include <QLoggingCategory>
#include <algorithm>
#include <future>
#include <system_error>
#include <type_traits>

namespace hourbloom {

Q_LOGGING_CATEGORY(lcHome, "hourbloom.home")

namespace {

// Elements that are not objects are skipped, so the result can be shorter than the array.
template <typename Record> QList<Record> readList(const QJsonArray& array)
{
    QList<Record> list;
    list.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (value.isObject()) {
            list.append(Record::fromJson(value.toObject()));
        }
    }
    return list;
}

// The records under a list key, read straight from the stored UTF-8 (`parsed`,
// when it was read already). A text the direct reader declines goes through
// the store's reader, which also reports and keeps aside a text that cannot be
// read. Nothing when the store itself could not be read: an empty list would
// then be a lie.
template <typename Record>
std::optional<QList<Record>> loadRecords(KeyValueStore& store, const QString& key,
                                         const StoreRead& read, std::optional<QList<Record>> parsed,
                                         QJsonArray (*loadList)(KeyValueStore&), QString* error)
{
    if (read.failed()) {
        *error = QStringLiteral("\"%1\": %2").arg(key, read.error);
        return std::nullopt;
    }
    // A key with no text is an empty list and not an error; that is how a first start gets
    // through.
    if (!read.hasText()) {
        return QList<Record>{};
    }
    if (parsed) {
        return parsed;
    }
    // The refusal can be asked for only after loadList has run, since it is that reader which
    // tries to keep an unreadable text aside.
    QList<Record> records = readList<Record>(loadList(store));
    // A text that could not even be kept aside is as good as unread.
    if (const QString refused = store.writeRefusal(key); !refused.isNull()) {
        *error = QStringLiteral("\"%1\": %2").arg(key, refused);
        return std::nullopt;
    }
    return records;
}

// Below this size a second thread costs more than it saves.
constexpr qsizetype parallelReadBytes = 256 * 1024;

// Reads a long list on another thread while the caller reads the next one: a
// plan kept for years holds thousands of records in each list.
template <typename Record>
std::future<std::optional<QList<Record>>> readAside(const StoreRead& read)
{
    // An empty future means "not started", and readHere then reads the text on the caller's
    // thread. A text of 262143 bytes stays here, one of 262144 bytes goes to a thread.
    if (!read.hasText() || read.utf8->size() < parallelReadBytes) {
        return {};
    }
    try {
        // The lambda holds its own copy of the text, so the thread does not depend on how long the
        // caller's StoreRead lives.
        return std::async(std::launch::async,
                          [text = *read.utf8] { return readRecordList<Record>(text); });
    } catch (const std::system_error&) {
        return {}; // no thread to be had: read in turn
    }
}

// Waits for the other thread when one was started, otherwise parses now. Nothing comes back both
// for a missing text and for one the direct reader declines; loadRecords tells the two apart by
// looking at hasText first.
template <typename Record>
std::optional<QList<Record>> readHere(const StoreRead& read,
                                      std::future<std::optional<QList<Record>>>* aside = nullptr)
{
    if (aside && aside->valid()) {
        return aside->get();
    }
    return read.hasText() ? readRecordList<Record>(*read.utf8) : std::nullopt;
}

} // namespace

namespace {

// The pointer leads into the list itself, so it must not be kept across a change to that list.
template <typename Record>
const Record* findById(const QList<Record>& list, std::optional<qint64> id)
{
    // Without this test an empty id would equal the empty id of a record that has none, and that
    // record would be returned as a match.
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

// When several rows belong to one activity the first in list order wins. A row with no activity id
// never matches, because the id looked for always has a value.
template <typename Row> const Row* firstRowOf(const QList<Row>& rows, qint64 activityId)
{
    for (const Row& row : rows) {
        if (row.activityId.optional() == activityId) {
            return &row;
        }
    }
    return nullptr;
}

void logFailure(const StoreResult& result, const char* what)
{
    if (!result) {
        qCCritical(lcHome).noquote() << "Failed to save" << what << result.error;
    }
}

} // namespace

// The operations object works on this controller's own lists, which is why actions can call it and
// then have act write m_activities, m_todos and m_schedules.
HomeController::HomeController(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context), m_dates(context.clock()), m_timetables(context.store())
{
    // Being single-shot, the timer fires once after the last start, and each new start begins the
    // delay again.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &HomeController::saveNow);
    m_ops =
        std::make_unique<ActivityOperations>(m_activities, m_todos, m_schedules, context.clock(),
                                             context.ids(), context.tags(), context.tasks());
    connect(&m_dates, &AppDateService::appDateChanged, this, [this] {
        m_selection.clearRowAndActivity();
        qCInfo(lcHome) << "[HomeView] App date changed, activity selection cleared.";
        handViewedTodosToTally();
        Q_EMIT listsChanged();
    });
    // The result is not tested here: a failed load leaves m_loadError set, and act looks at that.
    load();
    m_dates.navigateDate(QStringLiteral("today"));
    act(
        None,
        [this]() -> unsigned {
            // A day that began while the page was closed is noticed at once.
            const StoreRead read = m_context.store().read(StorageKeys::LAST_HOME_DAY);
            const QString today = dates::formatAnyDate(m_dates.systemDateTimestamp());
            const QString seen = read.hasText()
                                     ? json::parse(read.text()).value_or(QJsonValue()).toString()
                                     : QString();
            // A failed read leaves the stored day alone, and a day already seen needs no write.
            if (read.failed() || seen == today) {
                return None;
            }
            if (read.hasText() && !QDate::fromString(seen, Qt::ISODate).isValid()) {
                // Not a day this version reads: kept before today replaces it.
                keepAsideUnreadable(m_context.store(), StorageKeys::LAST_HOME_DAY, read.text());
            }
            // The days are compared as text, which follows the calendar for ISO dates:
            // "2025-02-28" sorts before "2025-03-01". A stored day later than today, as after the
            // clock was set back, rolls nothing over and is simply replaced, and so is a missing
            // one.
            if (!seen.isEmpty() && seen < today) {
                rollOverTo(m_dates.systemDateTimestamp());
                return Activities | Todos | DaySeen;
            }
            m_daySeen = today;
            return DaySeen;
        },
        true);
}

HomeController::~HomeController()
{
    // Nobody is told: whoever listens may be going too.
    const QSignalBlocker quiet(this);
    // An edit typed within the last 300 ms may still be waiting on the timer, which goes with this
    // object; without this call it would be lost.
    saveNow();
}

// An empty action is enough, since act adds m_unsaved to what it writes. No edit hint is set at
// this point, so the write is not put off again.
void HomeController::saveNow()
{
    // The timer may still be running when this is called directly, and would fire again for
    // nothing.
    m_saveTimer.stop();
    if (m_unsaved != None) {
        act(None, [] {});
    }
}

// All three lists are taken over or none is. The parsed results stay in locals until the last one
// is known to be good.
bool HomeController::load()
{
    KeyValueStore& store = m_context.store();
    const StoreRead activityText = store.read(StorageKeys::ACTIVITY);
    const StoreRead todoText = store.read(StorageKeys::TODO);
    const StoreRead scheduleText = store.read(StorageKeys::SCHEDULE);
    auto activitiesAside = readAside<Activity>(activityText);
    std::optional<QList<Todo>> todosRead = readHere<Todo>(todoText);
    std::optional<QList<Schedule>> schedulesRead = readHere<Schedule>(scheduleText);
    auto activities = loadRecords<Activity>(store, StorageKeys::ACTIVITY, activityText,
                                            readHere<Activity>(activityText, &activitiesAside),
                                            loadActivities, &m_loadError);
    // Each list is taken only if the one before it was, so m_loadError names the first that failed
    // and is not overwritten by a later one.
    auto todos = activities ? loadRecords<Todo>(store, StorageKeys::TODO, todoText,
                                                std::move(todosRead), loadTodos, &m_loadError)
                            : std::nullopt;
    auto schedules =
        todos ? loadRecords<Schedule>(store, StorageKeys::SCHEDULE, scheduleText,
                                      std::move(schedulesRead), loadSchedules, &m_loadError)
              : std::nullopt;
    // Because of that chain, a missing schedules result stands for a failure in any of the three
    // lists.
    if (!schedules) {
        // No plan is shown rather than a wrong one, and nothing is written.
        m_activities.clear();
        m_todos.clear();
        m_schedules.clear();
        qCCritical(lcHome).noquote() << "The plan could not be read:" << m_loadError;
        return false;
    }
    // From here on act lets actions through again.
    m_loadError.clear();
    m_activities = std::move(*activities);
    m_todos = std::move(*todos);
    m_schedules = std::move(*schedules);
    // What was read is what is stored; texts are made at the first write.
    m_savedActivities.forget();
    m_savedTodos.forget();
    m_savedSchedules.forget();
    // Ids made from now on never repeat one already stored.
    for (const Activity& a : std::as_const(m_activities)) {
        m_context.ids().reserveUpTo(a.id.valueOr(0));
    }
    for (const Todo& t : std::as_const(m_todos)) {
        m_context.ids().reserveUpTo(t.id.valueOr(0));
    }
    for (const Schedule& s : std::as_const(m_schedules)) {
        m_context.ids().reserveUpTo(s.id.valueOr(0));
    }
    return true;
}

// The pairs keep the sheet's order, so comparing two results shows more than a changed start: an
// added, removed or moved activity makes them differ as well.
QList<std::pair<qint64, std::optional<qint64>>> HomeController::startValues() const
{
    QList<std::pair<qint64, std::optional<qint64>>> starts;
    for (const Activity& a : m_activities) {
        starts.append({a.id.valueOr(0), a.dueRange.has() ? a.dueRange->start : std::nullopt});
    }
    return starts;
}

// The touched flags must name the lists the action changes, as a list that is flagged neither here
// nor by the action's own result nor by the rules is not written. The action is called once, so it
// may move from what it captures.
template <typename Action> void HomeController::act(unsigned touched, Action action, bool reloaded)
{
    // Only the constructor's call, with reloaded set, gets past this test after a failed load.
    if (!m_loadError.isEmpty() && !reloaded) {
        qCWarning(lcHome).noquote()
            << "The plan could not be read, so nothing is changed:" << m_loadError;
        return;
    }
    // The hint is taken and cleared in one step, so it counts for this action and cannot make the
    // next one look like typing.
    std::optional<qint64> editedOnly = std::exchange(m_editHint, std::nullopt);
    KeyValueStore& store = m_context.store();
    // Everything one action writes (the lists, the tally, task records, tag
    // counts) lands together or not at all.
    StoreTransaction transaction(store);
    const auto startsBefore = reloaded ? decltype(startValues()){} : startValues();
    unsigned dirty = touched;
    // An action that knows only afterwards what it changed says so.
    if constexpr (std::is_same_v<decltype(action()), unsigned>) {
        dirty |= action();
    } else {
        action();
    }
    if (!m_loadError.isEmpty()) {
        Q_EMIT listsChanged();
        return;
    }
    if ((dirty & Activities) || reloaded) {
        // The start values decide whether the status rule has to run. A new title leaves them
        // equal and the edit may wait; a new start time makes them differ, and the edit is written
        // at once.
        if (reloaded || startValues() != startsBefore) {
            dirty |= m_ops->applyStartTimeStatus();
            editedOnly.reset(); // statuses of other activities may follow
        }
        // Rows follow their activities; a list is written only when it changed.
        dirty |= m_ops->syncRowsFromActivities();
    }
    // Lists not yet written go with this action.
    dirty |= std::exchange(m_unsaved, None);
    if (editedOnly && !reloaded) {
        // Typing: each keystroke is in the lists at once; the thousands of
        // records are written once the typing pauses, or before anything else.
        m_unsaved = dirty & All;
        // Only the list bits are put off. With dirty at 9 (Activities and DaySeen), m_unsaved
        // becomes 1 and dirty becomes 8, so the day is still written now.
        dirty &= ~unsigned(All);
        m_saveTimer.start();
    }
    // The tally lands with the todos it counts, or with the next action after
    // its own save failed.
    if ((dirty & Todos) || reloaded || m_context.pomo().hasUnsaved()) {
        handViewedTodosToTally();
    }
    if (dirty & Activities) {
        // A refused write is logged and the remaining ones still go ahead; the result of commit
        // below decides whether the lists count as unsaved.
        logFailure(store.setUtf8(StorageKeys::ACTIVITY, m_savedActivities.update(m_activities)),
                   "the activities:");
    }
    if (dirty & Todos) {
        logFailure(store.setUtf8(StorageKeys::TODO, m_savedTodos.update(m_todos)), "the todos:");
    }
    if (dirty & Schedules) {
        logFailure(store.setUtf8(StorageKeys::SCHEDULE, m_savedSchedules.update(m_schedules)),
                   "the schedules:");
    }
    // A day the store refuses to write (unread, or not kept aside) must not
    // take the action's lists down with it.
    if ((dirty & DaySeen) && store.writeRefusal(StorageKeys::LAST_HOME_DAY).isNull()) {
        logFailure(saveJson(store, StorageKeys::LAST_HOME_DAY, m_daySeen), "the day seen:");
    }
    if (const StoreResult committed = transaction.commit(); !committed) {
        // A full disk: the change stays on show and in the lists, and every
        // list goes with the next change; the window says saving fails. What
        // was stored before is untouched (the transaction rolled back).
        qCCritical(lcHome).noquote()
            << "The change could not be saved; it is kept and saved with the next one:"
            << committed.error;
        // Bits are added and not assigned, because m_unsaved may already hold the lists a typed
        // edit put off a few lines above.
        m_unsaved |= dirty & (All | DaySeen);
        // The tally and the tags were rolled back with it: they show what is stored.
        m_context.pomo().reload();
        m_context.tags().reload();
        handViewedTodosToTally();
        // The reloaded tags can concern rows other than the edited one, so listeners are told that
        // anything may have changed.
        editedOnly.reset();
    }
    // The value is set just for the length of the signal. A directly connected slot can read
    // editedOnly(), while a queued one would run after the reset and find nothing.
    m_editedOnly = editedOnly;
    Q_EMIT listsChanged();
    m_editedOnly.reset();
}

TodoList HomeController::viewedTodos() const
{
    const qint64 from = m_dates.appDateTimestamp();
    const qint64 to = dates::addDaysToDayStart(from, 1);
    const auto onTheDay = [&](const Todo& t) { return t.id.has() && *t.id >= from && *t.id < to; };
    // The whole list is often the day's: then it is shared, not copied.
    if (std::all_of(m_todos.cbegin(), m_todos.cend(), onTheDay)) {
        return m_todos;
    }
    TodoList result;
    for (const Todo& t : m_todos) {
        if (onTheDay(t)) {
            result.append(t);
        }
    }
    return result;
}

ScheduleList HomeController::viewedSchedules() const
{
    const qint64 from = m_dates.appDateTimestamp();
    const qint64 to = dates::addDaysToDayStart(from, 1);
    ScheduleList result;
    for (const Schedule& s : m_schedules) {
        const auto start = s.activityDueRange.has() ? s.activityDueRange->start : std::nullopt;
        if (start && *start >= from && *start < to) {
            result.append(s);
        }
    }
    return result;
}

void HomeController::rollOverTo(qint64 newDay)
{
    m_ops->rollOverDay(newDay);
    m_daySeen = dates::formatAnyDate(newDay);
}

void HomeController::handViewedTodosToTally()
{
    m_context.pomo().setTodosForDate(m_dates.appDateKey(), viewedTodos());
}

// The active activity comes first. The selected row is looked at only when no activity is active;
// an active id that is not in the sheet gives an empty list and does not fall back to the row.
QList<qint64> HomeController::taskPanelTagIds() const
{
    const std::optional<qint64> activeId = m_selection.activeId();
    const std::optional<qint64> rowId = m_selection.selectedRowId();
    const Activity* source = findById(m_activities, activeId);
    if (!activeId && rowId) {
        std::optional<qint64> activityId;
        if (const Todo* t = findById(m_todos, rowId)) {
            activityId = t->activityId.optional();
        } else if (const Schedule* s = findById(m_schedules, rowId)) {
            activityId = s->activityId.optional();
        }
        source = findById(m_activities, activityId);
    }
    return source && source->tagIds.has() ? *source->tagIds : QList<qint64>{};
}

// Like the actions after it, this names the lists the operation may change and leaves the rules,
// the tally and the writing to act.
void HomeController::updateTodoStatus(qint64 todoId, bool done)
{
    act(Activities | Todos,
        [&] { m_ops->updateTodoStatus(todoId, done, m_dates.appDateTimestamp()); });
}

void HomeController::updateScheduleStatus(qint64 scheduleId, bool done)
{
    act(Activities | Schedules,
        [&] { m_ops->updateScheduleStatus(scheduleId, done, m_dates.appDateTimestamp()); });
}

void HomeController::suspendTodo(qint64 todoId)
{
    act(Activities | Todos, [&] { m_ops->suspendTodo(todoId); });
}

void HomeController::cancelTodo(qint64 todoId)
{
    act(Activities | Todos, [&] { m_ops->cancelTodo(todoId); });
}

void HomeController::cancelSchedule(qint64 scheduleId)
{
    act(Activities | Schedules, [&] { m_ops->cancelSchedule(scheduleId); });
}

// Only the activities are flagged, as this starts from the sheet; if the rules then change a row
// list, act adds its flag.
void HomeController::repeatTodo(qint64 todoId)
{
    act(Activities, [&] { m_ops->repeatFromTodayRow(ActivityOperations::RowList::Todos, todoId); });
}

void HomeController::repeatSchedule(qint64 scheduleId)
{
    act(Activities,
        [&] { m_ops->repeatFromTodayRow(ActivityOperations::RowList::Schedules, scheduleId); });
}

void HomeController::updateTodoEst(qint64 todoId, const QList<qint64>& estimate)
{
    act(Activities | Todos, [&] { m_ops->updateTodoEstimate(todoId, estimate); });
}

void HomeController::updateTodoPomo(qint64 todoId, const QList<qint64>& real)
{
    act(Todos, [&] { m_ops->setTodoRealPomo(todoId, real); });
}

HomeController::PriorityOutcome HomeController::updateTodoPriority(qint64 todoId, qint64 priority)
{
    const todayrows::PriorityPlan plan = todayrows::planPriority(
        viewedTodos(), todoId, qBound<qint64>(0, priority, todayrows::maxPriority));
    switch (plan.outcome) {
    case todayrows::PriorityPlan::Outcome::Reserved:
        return PriorityOutcome::Reserved;
    case todayrows::PriorityPlan::Outcome::Unchanged:
        return PriorityOutcome::Unchanged;
    case todayrows::PriorityPlan::Outcome::Updated:
        break;
    }
    act(Todos, [&] {
        for (Todo& t : m_todos) {
            const auto it = plan.priorities.constFind(t.id.valueOr(0));
            if (t.id.has() && it != plan.priorities.constEnd()) {
                t.priority.set(*it);
            }
        }
    });
    return PriorityOutcome::Updated;
}

void HomeController::placeTodos(const QList<std::pair<qint64, qint64>>& positions)
{
    const bool changes = std::any_of(positions.cbegin(), positions.cend(), [&](const auto& p) {
        return std::any_of(m_todos.cbegin(), m_todos.cend(), [&](const Todo& t) {
            return t.id.optional() == p.first && t.positionIndex.optional() != p.second;
        });
    });
    // The timeline reports positions on every redraw; most change nothing.
    if (!changes) {
        return;
    }
    act(Todos, [&] {
        for (const auto& [todoId, position] : positions) {
            for (Todo& t : m_todos) {
                if (t.id.optional() == todoId) {
                    t.positionIndex.set(std::max<qint64>(0, position));
                }
            }
        }
    });
}

void HomeController::editTodoTitle(qint64 todoId, const QString& title)
{
    act(Activities | Todos, [&] { m_ops->editTodoTitle(todoId, title); });
}

void HomeController::editScheduleTitle(qint64 scheduleId, const QString& title)
{
    act(Activities | Schedules, [&] { m_ops->editScheduleTitle(scheduleId, title); });
}

// The text gives a time, so the start of the day on show is passed along to say which day it is
// meant for.
void HomeController::editTodoStart(qint64 todoId, const QString& time)
{
    act(Todos, [&] { m_ops->editTodoStart(todoId, time, m_dates.appDateTimestamp()); });
}

void HomeController::editTodoDone(qint64 todoId, const QString& time)
{
    act(Todos, [&] { m_ops->editTodoDone(todoId, time, m_dates.appDateTimestamp()); });
}

void HomeController::editScheduleDone(qint64 scheduleId, const QString& time)
{
    act(Schedules, [&] { m_ops->editScheduleDone(scheduleId, time, m_dates.appDateTimestamp()); });
}

// The rows and the list value must name the same list, since one is searched and the other chooses
// the flags and the kind of task. Nothing is returned when the row is missing or no task was made.
template <typename Row>
std::optional<TrackedTask> HomeController::convertRowToTask(QList<Row>& rows, qint64 rowId,
                                                            ActivityOperations::RowList list)
{
    const bool todo = list == ActivityOperations::RowList::Todos;
    std::optional<TrackedTask> task;
    act(Activities | (todo ? Todos : Schedules), [&] {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const Row& r) { return r.id.optional() == rowId; });
        if (row == rows.end()) {
            return;
        }
        TaskService& tasks = m_context.tasks();
        const QString title = row->activityTitle.valueOr(QString());
        task = todo ? tasks.createTaskFromTodo(rowId, title, row->projectName.optional())
                    : tasks.createTaskFromSchedule(rowId, title, row->projectName.optional());
        if (task) {
            // The link is set in the row and passed to the operations in the same action, so it is
            // stored together with the new task record.
            row->taskId.set(*task->id);
            m_ops->linkRowTask(list, rowId, *task->id);
        }
    });
    return task;
}

std::optional<TrackedTask> HomeController::convertTodoToTask(qint64 todoId)
{
    return convertRowToTask(m_todos, todoId, ActivityOperations::RowList::Todos);
}

std::optional<TrackedTask> HomeController::convertScheduleToTask(qint64 scheduleId)
{
    return convertRowToTask(m_schedules, scheduleId, ActivityOperations::RowList::Schedules);
}

void HomeController::addActivity(Activity activity)
{
    act(Activities | Schedules, [&] { m_ops->addActivity(std::move(activity)); });
}

void HomeController::pickActivityTodo(qint64 activityId)
{
    act(Activities | Todos, [&] { m_ops->pickActivityToToday(activityId); });
}

std::optional<Todo> HomeController::pickOrGoToTodo(qint64 activityId)
{
    if (const Todo* existing = firstRowOf(m_todos, activityId)) {
        // A copy is taken because goToTodo can signal a change of day, and a listener could change
        // the list the pointer leads into.
        const Todo found = *existing;
        goToTodo(found.id.valueOr(0));
        // This must follow goToTodo: a change of day clears the row and activity selection, which
        // would undo the focus set here.
        updateActiveId(activityId);
        return found;
    }
    pickActivityTodo(activityId);
    return std::nullopt;
}

std::optional<TrackedTask> HomeController::convertActivityToTask(qint64 activityId)
{
    std::optional<TrackedTask> task;
    act(Activities, [&] {
        for (Activity& a : m_activities) {
            if (a.id.optional() != activityId) {
                continue;
            }
            task = m_context.tasks().createTaskFromActivity(activityId, a.title.valueOr(QString()));
            if (task) {
                a.taskId.set(*task->id);
            }
            return;
        }
    });
    // The selection moves to the task only after act is done, and stays as it was when the
    // activity is not found or no task was made.
    if (task) {
        m_selection.showActivityTask(activityId, *task->id);
    }
    return task;
}

void HomeController::deleteActivity(qint64 activityId)
{
    // A whole subtree goes, and its rows may be in either row list, so all three lists are
    // flagged.
    act(All, [&] { m_ops->deleteActivitySubtree(activityId); });
    m_selection.clearActive();
}

void HomeController::togglePomoType(qint64 activityId)
{
    act(Activities | Todos, [&] {
        for (Todo& t : m_todos) {
            if (t.activityId.optional() == activityId) {
                t.positionIndex.clear();
                break;
            }
        }
        m_ops->togglePomoType(activityId);
    });
}

void HomeController::repeatActivity(qint64 activityId)
{
    act(Activities | Schedules, [&] { m_ops->repeatActivity(activityId); });
}

void HomeController::createChildActivity(qint64 activityId)
{
    act(Activities | Schedules, [&] { m_ops->createChildActivity(activityId); });
}

void HomeController::increaseChildActivity(qint64 activityId)
{
    act(Activities, [&] { m_ops->promoteChildActivity(activityId); });
}

// With the parent unchanged the edit counts as typing. Changing "Rea" to "Read" sets the hint, the
// start values stay equal, and the write waits for 300 ms without another edit. A new parent can
// change the order of the sheet, so no hint is set and the write is immediate.
void HomeController::updateActivity(const Activity& activity)
{
    for (const Activity& a : std::as_const(m_activities)) {
        if (a.id.optional() == activity.id.optional() && a.parentId == activity.parentId) {
            m_editHint = activity.id.optional();
        }
    }
    act(Activities, [&] {
        for (Activity& a : m_activities) {
            if (a.id.optional() == activity.id.optional()) {
                a = activity;
                return;
            }
        }
    });
}

void HomeController::addActivityTags(qint64 activityId, const QList<qint64>& tagIds,
                                     const std::optional<QString>& title)
{
    act(Activities, [&] {
        for (Activity& a : m_activities) {
            if (a.id.optional() != activityId) {
                continue;
            }
            if (title) {
                a.title.set(*title);
            }
            QList<qint64> ids = a.tagIds.valueOr({});
            for (qint64 id : tagIds) {
                // The list being built is tested, so a tag given twice is counted once: an
                // activity with 3, given 3, 4 and 4, ends with 3 and 4, and only the count of 4
                // rises, by one.
                if (!ids.contains(id)) {
                    ids.append(id);
                    m_context.tags().incrementTagCount(id);
                }
            }
            // An activity that had no tags and is given none keeps its field unset instead of
            // getting an empty list.
            if (!ids.isEmpty()) {
                a.tagIds.set(ids);
            }
            return;
        }
    });
}

void HomeController::createActivityTag(qint64 activityId, const QString& name, const QString& title)
{
    // The tag and the activity that carries it land together.
    StoreTransaction transaction(m_context.store());
    // The tag has to exist first, because its id is what the activity is given. The outer
    // transaction holds this write together with the one act makes.
    const Tag tag = m_context.tags().addTag(name, QString::fromLatin1(theme::newTagColor),
                                            QString::fromLatin1(theme::newTagBackground));
    // Given to the activity, the new tag counts 1.
    addActivityTags(activityId, {tag.id}, title);
    if (!transaction.commit()) {
        m_context.tags().reload(); // the catalogue as it is stored
    }
}

void HomeController::removeActivityTag(qint64 activityId, qint64 tagId)
{
    act(Activities, [&] {
        for (Activity& a : m_activities) {
            // An activity that does not carry the tag is passed over, so closing the same chip
            // twice lowers the count once.
            if (a.id.optional() != activityId || !a.tagIds.has() || !a.tagIds->contains(tagId)) {
                continue;
            }
            QList<qint64> ids = *a.tagIds;
            ids.removeAll(tagId);
            // Removing 4 from an activity with just 4 unsets the field, so no empty list is
            // stored.
            if (ids.isEmpty()) {
                a.tagIds.clear();
            } else {
                a.tagIds.set(ids);
            }
            m_context.tags().decrementTagCount(tagId);
            return;
        }
    });
}

void HomeController::updateActiveId(std::optional<qint64> activityId)
{
    std::optional<qint64> taskId;
    if (const Activity* a = findById(m_activities, activityId)) {
        const Todo* t = firstRowOf(m_todos, *activityId);
        const Schedule* s = firstRowOf(m_schedules, *activityId);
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

void HomeController::goToTodo(qint64 todoId)
{
    if (findById(m_todos, std::optional<qint64>(todoId))) {
        m_dates.navigateToDay(todoId);
    }
}

// The record is returned even when no activity could be made from it, so a result does not prove
// that the sheet changed. After a failed load the action does not run and nothing is returned.
std::optional<InterruptionRecord> HomeController::recordInterruption(
    qint64 taskId, const QString& description, InterruptionClass interruptionClass,
    std::optional<ActivityClass> asActivity, std::optional<qint64> dueDate)
{
    std::optional<InterruptionRecord> record;
    // The task record and the sheet have one writer each; one transaction
    // makes the two writes one action.
    act(None, [&]() -> unsigned {
        TaskService& tasks = m_context.tasks();
        record = tasks.addInterruptionRecord(taskId, description, interruptionClass, asActivity);
        if (!record || !asActivity) {
            return None;
        }
        const auto activity =
            tasks.createActivityFromInterruption(taskId, *record->id, *asActivity, dueDate);
        if (!activity) {
            return None;
        }
        m_activities.append(*activity);
        if (*asActivity != ActivityClass::S) {
            return Activities;
        }
        const Schedule row = m_ops->makeScheduleFromInterruptionActivity(*activity);
        qCInfo(lcHome) << "interruption object:" << row.toJson();
        m_schedules.append(row);
        qCInfo(lcHome) << "push" << row.activityTitle.valueOr(QString());
        return Activities | Schedules;
    });
    return record;
}

void HomeController::navigateDate(const QString& where)
{
    // Clearing before the move means that whoever hears of the new day no longer finds a selection
    // from the old one.
    m_selection.clearForNavigation();
    m_dates.navigateDate(where);
}

void HomeController::checkDayRollOver()
{
    // Focus returns often, and without a new day this ends here with no transaction and no signal.
    if (m_dates.checkRollOver()) {
        act(Activities | Todos | DaySeen, [&] { rollOverTo(m_dates.systemDateTimestamp()); });
    }
}

} // namespace hourbloom
